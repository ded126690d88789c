/*
 * Reads the totals and the listed managers of a summaryPage. An absent page is a success with an
 * empty value, whereas a page that is present must have all three totals or the read fails.
 */
#include "form13f/summary_page.h"

#include "record/required_field.h"
#include "xml/lookup.h"

namespace edgar::form13f {

using xml::Node;

std::vector<OtherManagerEntry> read_other_manager_entries(const Node& summary_page) {
  std::vector<OtherManagerEntry> entries;
  for (const Node& info : xml::child_elements(summary_page, "otherManagers2Info")) {
    for (const Node& entry : xml::child_elements(info, "otherManager2")) {
      // The manager is looked up one level further down, in an otherManager child; an entry
      // without one is still kept, with an empty manager.
      entries.push_back(OtherManagerEntry{xml::child_i32(entry, "sequenceNumber"), read_other_manager(entry)});
    }
  }
  return entries;
}

xml::Outcome<std::optional<SummaryPage>> read_summary_page(const Node& form_data) {
  const Node* el = xml::child_element(form_data, "summaryPage");
  if (el == nullptr) return std::optional<SummaryPage>();
  SummaryPage s;
  // Counts that do not read as integers of their width count as missing.
  if (auto f = record::required_i32(*el, "otherIncludedManagersCount", s.other_included_managers_count)) return std::move(*f);
  if (auto f = record::required_i32(*el, "tableEntryTotal", s.table_entry_total)) return std::move(*f);
  if (auto f = record::required_i64(*el, "tableValueTotal", s.table_value_total)) return std::move(*f);
  s.is_confidential_omitted = xml::child_bool(*el, "isConfidentialOmitted");
  // No otherManagers2Info child gives an empty list, not a failure.
  s.other_managers = read_other_manager_entries(*el);
  return std::optional<SummaryPage>(std::move(s));
}

}  // namespace edgar::form13f
