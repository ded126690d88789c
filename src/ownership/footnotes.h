// The closing lists of an ownership document: the footnotes that value
// fields cite by id, and the reporting owners' signatures.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "record/field.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::ownership {

struct Footnote {
  std::optional<std::string_view> id;
  std::optional<std::string_view> note;  // untrimmed, line breaks kept

  static constexpr auto fields() {
    using R = Footnote;
    return std::tuple{
        record::field("id", &R::id),
        record::field("note", &R::note)
    };
  }
};

struct OwnerSignature {
  std::string_view name;
  std::string_view date;  // any text; not checked as a date

  static constexpr auto fields() {
    using R = OwnerSignature;
    return std::tuple{
        record::field("name", &R::name),
        record::field("date", &R::date)
    };
  }
};

// The `footnote` children of every `footnotes` child of root, concatenated
// in document order. Never fails; nothing is deduplicated.
std::vector<Footnote> read_footnotes(const xml::Node& root);
// Every `ownerSignature` child of root; the first unreadable one is the
// failure.
xml::Outcome<std::vector<OwnerSignature>> read_owner_signatures(const xml::Node& root);
xml::Outcome<OwnerSignature> read_owner_signature(const xml::Node& element);

}  // namespace edgar::ownership
