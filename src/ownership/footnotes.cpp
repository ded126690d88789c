/*
 * Gathers the footnotes and owner signatures found under a document's root. Footnotes cannot fail,
 * while one bad signature fails the whole list.
 */
#include "ownership/footnotes.h"

#include <utility>

#include "record/required_field.h"
#include "xml/lookup.h"

namespace edgar::ownership {

std::vector<Footnote> read_footnotes(const xml::Node& root) {
  std::vector<Footnote> out;
  for (const xml::Node& list : xml::child_elements(root, "footnotes")) {
    for (const xml::Node& f : xml::child_elements(list, "footnote")) {
      // Entries of several footnotes elements join one list, and a repeated id is kept as a
      // further entry.
      out.push_back(Footnote{xml::attribute_value(f, "id"), xml::element_text(f)});
    }
  }
  return out;
}

xml::Outcome<OwnerSignature> read_owner_signature(const xml::Node& element) {
  OwnerSignature out;
  // The name is checked first, so it is the one reported when both are missing.
  if (auto f = record::required_text(element, "signatureName", out.name)) return std::move(*f);
  if (auto f = record::required_text(element, "signatureDate", out.date)) return std::move(*f);
  return out;
}

// A root without signatures gives an empty list, not a failure.
xml::Outcome<std::vector<OwnerSignature>> read_owner_signatures(const xml::Node& root) {
  std::vector<OwnerSignature> out;
  for (const xml::Node& s : xml::child_elements(root, "ownerSignature")) {
    xml::Outcome<OwnerSignature> signature = read_owner_signature(s);
    if (!signature.ok()) return std::move(signature.failure());
    out.push_back(signature.value());
  }
  return out;
}

}  // namespace edgar::ownership
