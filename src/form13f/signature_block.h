// The signature block of a Form 13F primary document: who signed the report,
// where and when.
#pragma once

#include <string_view>

#include "record/field.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::form13f {

// All seven fields are required texts; the date is not parsed.
struct SignatureBlock {
  std::string_view name;
  std::string_view title;
  std::string_view phone;
  std::string_view signature;
  std::string_view city;
  std::string_view state_or_country;
  std::string_view signature_date;

  static constexpr auto fields() {
    using R = SignatureBlock;
    return std::tuple{
        record::field("name", &R::name),
        record::field("title", &R::title),
        record::field("phone", &R::phone),
        record::field("signature", &R::signature),
        record::field("city", &R::city),
        record::field("stateOrCountry", &R::state_or_country),
        record::field("signatureDate", &R::signature_date)
    };
  }
};

// Reads the signatureBlock child of a formData element.
xml::Outcome<SignatureBlock> read_signature_block(const xml::Node& form_data);

}  // namespace edgar::form13f
