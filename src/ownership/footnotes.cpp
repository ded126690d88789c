#include "ownership/footnotes.h"

#include <utility>

#include "xml/lookup.h"

namespace edgar::ownership {

std::vector<Footnote> parse_footnotes(const xml::Node& root) {
  std::vector<Footnote> out;
  for (const xml::Node& list : xml::child_elements(root, "footnotes")) {
    for (const xml::Node& f : xml::child_elements(list, "footnote")) {
      out.push_back(Footnote{xml::attribute_value(f, "id"), xml::element_text(f)});
    }
  }
  return out;
}

xml::Outcome<OwnerSignature> parse_owner_signature(const xml::Node& element) {
  xml::Text name = xml::child_text(element, "signatureName");
  if (!name) return xml::not_found_error("signatureName");
  xml::Text date = xml::child_text(element, "signatureDate");
  if (!date) return xml::not_found_error("signatureDate");
  return OwnerSignature{*name, *date};
}

xml::Outcome<std::vector<OwnerSignature>> parse_owner_signatures(const xml::Node& root) {
  std::vector<OwnerSignature> out;
  for (const xml::Node& s : xml::child_elements(root, "ownerSignature")) {
    xml::Outcome<OwnerSignature> signature = parse_owner_signature(s);
    if (!signature.ok()) return std::move(signature.failure());
    out.push_back(signature.value());
  }
  return out;
}

}  // namespace edgar::ownership
