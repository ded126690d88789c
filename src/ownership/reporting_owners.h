// The reporting owners of an ownership document: the persons or entities
// for whom the form is filed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "record/field.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::ownership {

using OptionalText = std::optional<std::string_view>;

struct ReportingOwnerId {
  std::string_view cik;  // kept as written: leading zeros and all
  OptionalText ccc;
  OptionalText name;

  static constexpr auto fields() {
    using R = ReportingOwnerId;
    return std::tuple{
        record::field("cik", &R::cik),
        record::field("ccc", &R::ccc),
        record::field("name", &R::name)
    };
  }
};

struct ReportingOwnerAddress {
  OptionalText street1;
  OptionalText street2;
  OptionalText city;
  OptionalText state;
  OptionalText zip_code;
  OptionalText state_description;

  static constexpr auto fields() {
    using R = ReportingOwnerAddress;
    return std::tuple{
        record::field("street1", &R::street1),
        record::field("street2", &R::street2),
        record::field("city", &R::city),
        record::field("state", &R::state),
        record::field("zipCode", &R::zip_code),
        record::field("stateDescription", &R::state_description)
    };
  }
};

struct ReportingOwnerRelationship {
  std::optional<bool> is_director;
  std::optional<bool> is_officer;
  std::optional<bool> is_ten_percent_owner;
  std::optional<bool> is_other;
  OptionalText officer_title;
  OptionalText other_text;

  static constexpr auto fields() {
    using R = ReportingOwnerRelationship;
    return std::tuple{
        record::field("isDirector", &R::is_director),
        record::field("isOfficer", &R::is_officer),
        record::field("isTenPercentOwner", &R::is_ten_percent_owner),
        record::field("isOther", &R::is_other),
        record::field("officerTitle", &R::officer_title),
        record::field("otherText", &R::other_text)
    };
  }
};

struct ReportingOwner {
  ReportingOwnerId id;
  std::optional<ReportingOwnerAddress> address;
  std::optional<ReportingOwnerRelationship> relationship;

  static constexpr auto fields() {
    using R = ReportingOwner;
    return std::tuple{
        record::field("id", &R::id),
        record::field("address", &R::address),
        record::field("relationship", &R::relationship)
    };
  }
};

// Every `reportingOwner` child of root, in document order. Fails when there
// is none or when any one of them cannot be read.
xml::Outcome<std::vector<ReportingOwner>> read_reporting_owners(const xml::Node& root);
// Fails without a `reportingOwnerId` holding `rptOwnerCik` text.
xml::Outcome<ReportingOwner> read_reporting_owner(const xml::Node& element);

}  // namespace edgar::ownership
