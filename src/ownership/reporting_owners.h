// The reporting owners of an ownership document: the persons or entities
// for whom the form is filed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::ownership {

using OptionalText = std::optional<std::string_view>;

struct ReportingOwnerId {
  std::string_view cik;  // kept as written: leading zeros and all
  OptionalText ccc;
  OptionalText name;
};

struct ReportingOwnerAddress {
  OptionalText street1;
  OptionalText street2;
  OptionalText city;
  OptionalText state;
  OptionalText zip_code;
  OptionalText state_description;
};

struct ReportingOwnerRelationship {
  std::optional<bool> is_director;
  std::optional<bool> is_officer;
  std::optional<bool> is_ten_percent_owner;
  std::optional<bool> is_other;
  OptionalText officer_title;
  OptionalText other_text;
};

struct ReportingOwner {
  ReportingOwnerId id;
  std::optional<ReportingOwnerAddress> address;
  std::optional<ReportingOwnerRelationship> relationship;
};

// Every `reportingOwner` child of root, in document order. Fails when there
// is none or when any one of them cannot be read.
xml::Outcome<std::vector<ReportingOwner>> parse_reporting_owners(const xml::Node& root);
// Fails without a `reportingOwnerId` holding `rptOwnerCik` text.
xml::Outcome<ReportingOwner> parse_reporting_owner(const xml::Node& element);

}  // namespace edgar::ownership
