// read_xbrl_instance: the XBRL reader's entry. Units and contexts are
// indexed first, so that a fact may refer to either wherever it stands,
// then the facts are read against them.
#pragma once

#include <vector>

#include "xbrl/contexts.h"
#include "xbrl/facts.h"
#include "xbrl/units.h"
#include "xml/node.h"

namespace edgar::xbrl {

// The facts together with the tables they point into. Texts are views into
// the document, so the instance must not outlive it. Move-only: a copy's
// facts would point into the original's tables.
struct XbrlInstance {
  XbrlInstance() = default;
  XbrlInstance(const XbrlInstance&) = delete;
  XbrlInstance& operator=(const XbrlInstance&) = delete;
  XbrlInstance(XbrlInstance&&) = default;  // map nodes, and so the pointers, survive a move
  XbrlInstance& operator=(XbrlInstance&&) = default;

  UnitTable units;
  ContextTable contexts;
  std::vector<Fact> facts;
};

// Reads the instance below the root element, whatever the root is called.
// Never fails: what cannot be read is left out.
XbrlInstance read_xbrl_instance(const xml::Node& root);

}  // namespace edgar::xbrl
