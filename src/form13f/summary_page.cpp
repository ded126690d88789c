#include "form13f/summary_page.h"

#include "xml/lookup.h"

namespace edgar::form13f {

using xml::Node;

std::vector<OtherManagerEntry> parse_other_manager_entries(const Node& summary_page) {
  std::vector<OtherManagerEntry> entries;
  for (const Node& info : xml::child_elements(summary_page, "otherManagers2Info")) {
    for (const Node& entry : xml::child_elements(info, "otherManager2")) {
      entries.push_back(OtherManagerEntry{xml::child_i32(entry, "sequenceNumber"), parse_other_manager(entry)});
    }
  }
  return entries;
}

xml::Outcome<std::optional<SummaryPage>> parse_summary_page(const Node& form_data) {
  const Node* el = xml::child_element(form_data, "summaryPage");
  if (el == nullptr) return std::optional<SummaryPage>();
  SummaryPage s;
  // Counts that do not read as integers of their width count as missing.
  std::optional<std::int32_t> managers = xml::child_i32(*el, "otherIncludedManagersCount");
  if (!managers) return xml::not_found_error("otherIncludedManagersCount");
  s.other_included_managers_count = *managers;
  std::optional<std::int32_t> entries = xml::child_i32(*el, "tableEntryTotal");
  if (!entries) return xml::not_found_error("tableEntryTotal");
  s.table_entry_total = *entries;
  std::optional<std::int64_t> value = xml::child_i64(*el, "tableValueTotal");
  if (!value) return xml::not_found_error("tableValueTotal");
  s.table_value_total = *value;
  s.is_confidential_omitted = xml::child_bool(*el, "isConfidentialOmitted");
  s.other_managers = parse_other_manager_entries(*el);
  return std::optional<SummaryPage>(std::move(s));
}

}  // namespace edgar::form13f
