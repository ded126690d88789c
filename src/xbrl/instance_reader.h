// InstanceReader: the whole XBRL instance, read one child of the root at a
// time into the normalised records. Contexts and units are kept once each;
// facts keep their contextRef and unitRef, so nothing is copied per fact.
#pragma once

#include <string_view>

#include "xbrl/instance_records.h"
#include "xbrl/namespaces.h"
#include "xml/document.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::xbrl {

class InstanceReader final : public xml::RootChildReader {
 public:
  void read(const xml::Node& root, const xml::Node& child) override;
  // Footnotes may hold XHTML: their text is all of their text nodes.
  bool keeps_every_node(const xml::Node& child) const override;
  // The record, or the failure found while reading; call once, after the
  // last child.
  xml::Outcome<InstanceRecord> finish();

 private:
  void read_context(const xml::Node& context);
  void read_unit(const xml::Node& unit);
  void read_tuple(const xml::Node& tuple);

  InstanceRecord record_;
  NamespaceScope scope_;
  bool root_seen_ = false;
  std::optional<xml::ReaderFailure> failure_;
};

}  // namespace edgar::xbrl
