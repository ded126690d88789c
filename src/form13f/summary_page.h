// The summary page of a Form 13F primary document: the totals of the
// information table and the other managers included in it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "form13f/cover_page.h"
#include "record/field.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::form13f {

// An otherManager2 element.
struct OtherManagerEntry {
  std::optional<std::int32_t> sequence_number;
  std::optional<OtherManager> manager;  // its first otherManager

  static constexpr auto fields() {
    using R = OtherManagerEntry;
    return std::tuple{
        record::field("sequenceNumber", &R::sequence_number),
        record::field("manager", &R::manager)
    };
  }
};

struct SummaryPage {
  std::int32_t other_included_managers_count = 0;
  std::int32_t table_entry_total = 0;
  // Thousands of dollars summed over all holdings: overflows 32 bits.
  std::int64_t table_value_total = 0;
  std::optional<bool> is_confidential_omitted;
  std::vector<OtherManagerEntry> other_managers;  // from every otherManagers2Info

  static constexpr auto fields() {
    using R = SummaryPage;
    return std::tuple{
        record::field("otherIncludedManagersCount", &R::other_included_managers_count),
        record::field("tableEntryTotal", &R::table_entry_total),
        record::field("tableValueTotal", &R::table_value_total),
        record::field("isConfidentialOmitted", &R::is_confidential_omitted),
        record::field("otherManagers", &R::other_managers)
    };
  }
};

// Reads the summaryPage child of a formData element; absent when the form
// data has none (a notice filing has no summary page).
xml::Outcome<std::optional<SummaryPage>> read_summary_page(const xml::Node& form_data);

// Every otherManager2 of every otherManagers2Info child, in document order.
std::vector<OtherManagerEntry> read_other_manager_entries(const xml::Node& summary_page);

}  // namespace edgar::form13f
