// The facts of an XBRL instance: direct children of the root that carry a
// contextRef naming a known context.
#pragma once

#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "record/field.h"
#include "xbrl/contexts.h"
#include "xbrl/units.h"
#include "xml/node.h"
#include "xml/text.h"

namespace edgar::xbrl {

// One fact. The context and the unit text belong to the tables the fact was
// read against, the other texts to the document; all live for the call.
struct Fact {
  const FactContext* context = nullptr;      // never null
  std::string_view concept_name;             // local name ("concept" is a keyword)
  xml::TypedValue value;                     // typed from the element's text
  std::optional<std::string_view> decimals;  // as written, never a number
  std::optional<std::string_view> unit;      // measure of the unitRef unit

  static constexpr auto fields() {
    using R = Fact;
    return std::tuple{
        record::field("context", &R::context),
        record::field("concept", &R::concept_name),
        record::field("value", &R::value),
        record::field("decimals", &R::decimals),
        record::field("unit", &R::unit)
    };
  }
};

// A fact as it stands in the document, before its context and unit are
// looked up: they may come later in the instance. Views into the document;
// the field table tells what a copy that outlives them must copy.
struct FactEntry {
  std::string_view concept_name;
  std::string_view context_ref;
  std::string_view text;  // the element's text, empty when it has none
  std::optional<std::string_view> decimals;
  std::optional<std::string_view> unit_ref;

  static constexpr auto fields() {
    using R = FactEntry;
    return std::tuple{
        record::field("concept", &R::concept_name),
        record::field("contextRef", &R::context_ref),
        record::field("text", &R::text),
        record::field("decimals", &R::decimals),
        record::field("unitRef", &R::unit_ref)
    };
  }
};

// A child of the root with a contextRef is a fact, whatever its name;
// nested elements are not read.
std::optional<FactEntry> read_fact_entry(const xml::Node& element);

// The entry joined with its context and its unit, or nothing when its
// context is not in the table. The unit is left out when it is not in the
// table.
std::optional<Fact> join_fact(const FactEntry& entry, const ContextTable& contexts, const UnitTable& units);

// The facts in document order; those whose context is not in the table are
// skipped.
std::vector<Fact> join_facts(const std::vector<FactEntry>& entries, const ContextTable& contexts,
                             const UnitTable& units);

}  // namespace edgar::xbrl
