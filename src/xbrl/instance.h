// The XBRL reader's entry. Units and contexts are indexed and facts kept
// as they stand while the children of the root are read; the facts are
// joined with their contexts and units at the end, so that a fact may refer
// to either wherever it stands. A reader may instead have the facts handed
// on as they are read while all they refer to is already known (contexts
// and units first, as EDGAR instances have them).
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
class XbrlReader : public xml::RootChildReader {
 public:
  void read(const xml::Node& root, const xml::Node& child) override;
  // The instance, with the facts that were not handed on; call once, after
  // the last child.
  XbrlInstance finish();
  // Whether a unit or a context was defined again after facts had been
  // handed on: they may not have been joined with the last definition, which
  // is the one that counts, so the text must be read again without handing
  // any on.
  bool redefined() const { return redefined_; }

 protected:
  // hands_on: each fact whose context and unit are known when it is read is
  // given to take, in document order up to the first fact that is not; that
  // one and all after it are kept for finish.
  explicit XbrlReader(bool hands_on = false) : hands_on_(hands_on) {}
  ~XbrlReader() = default;
  // The fact's texts are valid only until take returns. False when it was
  // not taken: it and the rest are then kept for finish.
  virtual bool take(const Fact&) { return false; }

 private:
  // Enters a unit or a context under its id; a later one replaces it.
  template <class Table, class Value>
  void define(Table& table, std::string_view id, Value&& value);
  void read_fact(const FactEntry& entry);

  XbrlInstance instance_;
  std::vector<FactEntry> entries_;
  std::string_view dimension_ns_;
  bool root_seen_ = false;
  bool hands_on_ = false;
  bool handed_ = false;  // some fact was handed on
  bool redefined_ = false;
};

// The reader that keeps every fact.
class XbrlCollector final : public XbrlReader {};

// The collector over a whole tree.
XbrlInstance read_xbrl_instance(const xml::Node& root);

}  // namespace edgar::xbrl
