#include "xbrl/facts.h"

#include <cstddef>

#include "xml/lookup.h"

namespace edgar::xbrl {

std::vector<Fact> read_facts(const xml::Node& root, const ContextTable& contexts, const UnitTable& units) {
  std::size_t elements = 0;
  for (const xml::Node& c : xml::children(root)) elements += c.is_element() ? 1 : 0;
  std::vector<Fact> facts;
  facts.reserve(elements);

  for (const xml::Node& c : xml::children(root)) {
    xml::Text ref = xml::attribute_value(c, "contextRef");
    if (!ref) continue;
    auto ctx = contexts.find(*ref);
    if (ctx == contexts.end()) continue;

    Fact f;
    f.context = &ctx->second;
    f.concept_name = c.name();
    // A nil or empty fact has the empty text, so its value is "".
    f.value = xml::typed_value(xml::element_text(c).value_or(std::string_view{}));
    f.decimals = xml::attribute_value(c, "decimals");
    if (xml::Text unit_ref = xml::attribute_value(c, "unitRef")) {
      auto u = units.find(*unit_ref);
      if (u != units.end()) f.unit = u->second;
    }
    facts.push_back(f);
  }
  return facts;
}

}  // namespace edgar::xbrl
