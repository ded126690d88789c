// The records of a whole XBRL instance, normalised: each context and unit
// once, facts that name them by id. Texts are views into the document,
// valid for the call that read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace edgar::xbrl {

// A dimension qualifier from an entity's segment or a context's scenario.
// Names are QNames as written (trimmed), with the URIs their prefixes have
// where they are written.
struct DimensionMember {
  bool typed = false;
  bool in_scenario = false;
  std::string_view dimension;
  std::string_view dimension_ns;
  // Explicit: the member's QName. Typed: the text of the member's value
  // element (or of typedMember itself when it holds no element), trimmed.
  std::string_view member;
  std::optional<std::string_view> member_ns;  // explicit members only
};

// Dates as written, trimmed; any combination is kept as found.
struct InstancePeriod {
  std::optional<std::string_view> instant;
  std::optional<std::string_view> start_date;
  std::optional<std::string_view> end_date;
  std::optional<bool> forever;
};

struct InstanceContext {
  std::string_view id;
  std::string_view scheme;      // the identifier's scheme, empty when missing
  std::string_view identifier;  // trimmed, empty when missing
  InstancePeriod period;
  std::vector<DimensionMember> dimensions;  // segment first, then scenario
};

// Measures as written, trimmed. A divide has a numerator and a denominator
// and no measures; any other unit has its measures only.
struct InstanceUnit {
  std::string_view id;
  std::optional<std::vector<std::string_view>> measures;
  std::optional<std::vector<std::string_view>> numerator;
  std::optional<std::vector<std::string_view>> denominator;
};

// An element that holds facts instead of a value. Tuples are numbered in
// document order; a nested tuple names the one around it. The numbers fit
// 32 bits: the reader takes texts below 4 GiB, and a tuple takes 4 bytes.
struct Tuple {
  std::string_view concept_name;
  std::string_view prefix;
  std::string_view ns;
  std::optional<std::string_view> id;
  std::optional<std::int32_t> parent;    // index of the enclosing tuple
  std::optional<std::int32_t> position;  // among the parent's child elements
};

struct InstanceFact {
  std::string_view concept_name;
  std::string_view prefix;
  std::string_view ns;
  std::string_view context_ref;
  std::optional<std::string_view> unit_ref;
  std::optional<std::string_view> decimals;
  std::optional<std::string_view> precision;
  std::optional<std::string_view> id;
  bool nil = false;
  std::string_view text;  // the element's text, trimmed; empty when it has none
  std::optional<std::int32_t> tuple;     // index of the enclosing tuple
  std::optional<std::int32_t> position;  // among the tuple's child elements
};

// A footnote resource of a footnote link, with the facts its arcs join it to.
struct Footnote {
  std::optional<std::string_view> id;
  std::string_view label;
  std::optional<std::string_view> role;
  std::optional<std::string_view> lang;
  std::string text;  // joined from XHTML content, hence owned
  std::vector<std::string_view> fact_ids;
};

// The document and entity information facts, by their lexical text.
struct DeiSummary {
  std::optional<std::string_view> entity_name;
  std::optional<std::string_view> cik;
  std::optional<std::string_view> document_type;
  std::optional<std::string_view> period_end_date;
  std::optional<std::string_view> fiscal_year_focus;
  std::optional<std::string_view> fiscal_period_focus;
};

struct InstanceRecord {
  std::vector<std::string_view> schema_refs;
  DeiSummary dei;
  std::vector<InstanceContext> contexts;  // document order; ids may repeat
  std::vector<InstanceUnit> units;
  std::vector<InstanceFact> facts;
  std::vector<Tuple> tuples;
  std::vector<Footnote> footnotes;
};

}  // namespace edgar::xbrl
