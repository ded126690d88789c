// InstanceReader: the whole XBRL instance, read one child of the root at a
// time into the normalised records. Contexts and units are kept once each;
// facts keep their contextRef and unitRef, so nothing is copied per fact.
// Everything kept is copied out of the child before its read returns, so
// that the text can be read a window at a time.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "xbrl/instance_records.h"
#include "xbrl/namespaces.h"
#include "xml/document.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::xbrl {

class InstanceReader : public xml::RootChildReader {
 public:
  void read(const xml::Node& root, const xml::Node& child) final;
  // Footnotes may hold XHTML: their text is all of their text nodes.
  bool keeps_every_node(const xml::Node& child) const final;
  // The record, or the failure found while reading; call once, after the
  // last child.
  xml::Outcome<InstanceRecord> finish();

 protected:
  ~InstanceReader() = default;
  // Each fact in document order, as soon as it is read; its texts are valid
  // only until take returns. Kept in the record, copied, unless overridden.
  virtual void take(const InstanceFact& fact);

 private:
  // A dei fact that may fill a summary field; which one does is known only
  // once every context has been read.
  struct DeiCandidate {
    std::optional<std::string_view> DeiSummary::*field;
    std::string_view context_ref;
    std::string_view text;
  };

  void read_fact(const InstanceFact& fact);
  void read_context(const xml::Node& context);
  void read_unit(const xml::Node& unit);
  void read_tuple(const xml::Node& tuple);
  // Copies the texts of a record just read into the record's storage.
  template <class T>
  void keep(T& r);
  DeiSummary summarise_dei() const;

  InstanceRecord record_;
  std::vector<DeiCandidate> dei_;
  NamespaceScope scope_;
  bool root_seen_ = false;
  std::optional<xml::ReaderFailure> failure_;
};

// The reader as it stands: every fact kept in the record.
class InstanceCollector final : public InstanceReader {};

}  // namespace edgar::xbrl
