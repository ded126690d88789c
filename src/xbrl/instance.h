// The XBRL reader's entry. Units and contexts are indexed and facts kept
// as they stand while the children of the root are read; the facts are
// joined with their contexts and units at the end, so that a fact may refer
// to either wherever it stands.
#pragma once

#include <vector>

#include "xbrl/contexts.h"
#include "xbrl/facts.h"
#include "xbrl/units.h"
#include "xml/document.h"
#include "xml/node.h"

namespace edgar::xbrl {

// The facts together with the tables they point into and the texts they
// hold, copied out of the document as each child of the root was read (the
// text may be read in windows). Move-only: a copy's facts would point into
// the original's tables.
struct XbrlInstance {
  XbrlInstance() = default;
  XbrlInstance(const XbrlInstance&) = delete;
  XbrlInstance& operator=(const XbrlInstance&) = delete;
  XbrlInstance(XbrlInstance&&) = default;  // map nodes, and so the pointers, survive a move
  XbrlInstance& operator=(XbrlInstance&&) = default;

  xml::Arena texts;
  UnitTable units;
  ContextTable contexts;
  std::vector<Fact> facts;
};

// Reads the instance below the root element, whatever the root is called,
// one child of the root at a time. Never fails: what cannot be read is left
// out.
class XbrlReader final : public xml::RootChildReader {
 public:
  void read(const xml::Node& root, const xml::Node& child) override;
  // The instance; call once, after the last child.
  XbrlInstance finish();

 private:
  XbrlInstance instance_;
  std::vector<FactEntry> entries_;
  std::string_view dimension_ns_;
  bool root_seen_ = false;
};

// The same over a whole tree.
XbrlInstance read_xbrl_instance(const xml::Node& root);

}  // namespace edgar::xbrl
