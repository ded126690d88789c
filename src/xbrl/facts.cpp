/*
 * Reads a fact in two steps, first as bare views of the element and then joined with its context
 * and unit, so that the join can wait until both tables are filled.
 */
#include "xbrl/facts.h"

#include "xml/lookup.h"

namespace edgar::xbrl {

std::optional<FactEntry> read_fact_entry(const xml::Node& element) {
  xml::Text ref = xml::attribute_value(element, "contextRef");
  if (!ref) return std::nullopt;
  // A nil or empty fact has the empty text, so its value is "".
  return FactEntry{element.name(), *ref, xml::element_text(element).value_or(std::string_view{}),
                   xml::attribute_value(element, "decimals"), xml::attribute_value(element, "unitRef")};
}

std::optional<Fact> join_fact(const FactEntry& e, const ContextTable& contexts, const UnitTable& units) {
  auto ctx = contexts.find(e.context_ref);
  if (ctx == contexts.end()) return std::nullopt;
  Fact f;
  f.context = &ctx->second;
  f.concept_name = e.concept_name;
  f.value = xml::typed_value(e.text);
  f.decimals = e.decimals;
  // An unknown unit leaves f.unit empty while e.unit_ref stays set; XbrlReader::read_fact compares
  // the two to tell a unit that may still come from a fact without one.
  if (e.unit_ref) {
    auto u = units.find(*e.unit_ref);
    if (u != units.end()) f.unit = u->second;
  }
  return f;
}

std::vector<Fact> join_facts(const std::vector<FactEntry>& entries, const ContextTable& contexts,
                             const UnitTable& units) {
  std::vector<Fact> facts;
  facts.reserve(entries.size());
  for (const FactEntry& e : entries) {
    if (auto f = join_fact(e, contexts, units)) facts.push_back(*f);
  }
  return facts;
}

}  // namespace edgar::xbrl
