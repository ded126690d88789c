/*
 * Copies the seven texts of a signatureBlock element into a record of views, stopping at the first
 * one missing. The text they point into must outlive the record.
 */
#include "form13f/signature_block.h"

#include "record/required_field.h"

namespace edgar::form13f {

xml::Outcome<SignatureBlock> read_signature_block(const xml::Node& form_data) {
  SignatureBlock s;
  const xml::Node* el = nullptr;
  // Sets el, which every check below dereferences, so it must come first.
  if (auto f = record::required_element(form_data, "signatureBlock", el)) return std::move(*f);
  if (auto f = record::required_text(*el, "name", s.name)) return std::move(*f);
  if (auto f = record::required_text(*el, "title", s.title)) return std::move(*f);
  if (auto f = record::required_text(*el, "phone", s.phone)) return std::move(*f);
  if (auto f = record::required_text(*el, "signature", s.signature)) return std::move(*f);
  if (auto f = record::required_text(*el, "city", s.city)) return std::move(*f);
  if (auto f = record::required_text(*el, "stateOrCountry", s.state_or_country)) return std::move(*f);
  if (auto f = record::required_text(*el, "signatureDate", s.signature_date)) return std::move(*f);
  return s;
}

}  // namespace edgar::form13f
