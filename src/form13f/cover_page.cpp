/*
 * Turns a coverPage element into a CoverPage record and supplies the otherManager reader that the
 * summary page also uses. Required values are checked in a fixed order and the first one missing
 * ends the read with its failure, so a page with several gaps reports only the first. Optional
 * values that are absent stay empty in the record and do not stop the read.
 */
#include "form13f/cover_page.h"

#include "record/required_field.h"

namespace edgar::form13f {
namespace {

using xml::child_bool;
using xml::child_element;
using xml::child_i32;
using xml::child_text;
using xml::Node;

AmendmentInfo read_amendment_info(const Node& info) {
  // The initializers are positional and four of the members share one type, so a swapped pair
  // would compile and fill the wrong members.
  return AmendmentInfo{
      child_text(info, "amendmentType"),
      child_bool(info, "confDeniedExpired"),
      child_text(info, "dataDeniedExpired"),
      child_text(info, "dataReported"),
      child_text(info, "reasonForNonConfidentiality"),
  };
}

xml::Outcome<FilingManagerAddress> read_address(const Node& manager) {
  FilingManagerAddress a;
  const Node* el = nullptr;
  // A returned optional that holds something is a failure; an empty one means el now points to the
  // child, so el is dereferenced only after this check.
  if (auto f = record::required_element(manager, "address", el)) return std::move(*f);
  if (auto f = record::required_text(*el, "street1", a.street1)) return std::move(*f);
  a.street2 = child_text(*el, "street2");
  if (auto f = record::required_text(*el, "city", a.city)) return std::move(*f);
  if (auto f = record::required_text(*el, "stateOrCountry", a.state_or_country)) return std::move(*f);
  if (auto f = record::required_text(*el, "zipCode", a.zip_code)) return std::move(*f);
  return a;
}

xml::Outcome<FilingManager> read_filing_manager(const Node& cover_page) {
  FilingManager m;
  const Node* el = nullptr;
  if (auto f = record::required_element(cover_page, "filingManager", el)) return std::move(*f);
  if (auto f = record::required_text(*el, "name", m.name)) return std::move(*f);
  xml::Outcome<FilingManagerAddress> address = read_address(*el);
  // The address failure is passed up unchanged, and value() is taken only once ok() holds.
  if (!address.ok()) return std::move(address.failure());
  m.address = address.value();
  return m;
}

}  // namespace

std::optional<OtherManager> read_other_manager(const Node& parent) {
  const Node* el = child_element(parent, "otherManager");
  if (el == nullptr) return std::nullopt;
  // An otherManager element with none of these children still gives a record, with every field
  // empty; only a missing element gives nullopt.
  return OtherManager{
      child_text(*el, "cik"),
      child_text(*el, "name"),
      child_text(*el, "form13FFileNumber"),
      child_i32(*el, "crdNumber"),
      child_text(*el, "secFileNumber"),
  };
}

xml::Outcome<CoverPage> read_cover_page(const Node& cover_page) {
  CoverPage c;
  if (auto f = record::required_text(cover_page, "reportCalendarOrQuarter", c.report_calendar_or_quarter)) {
    return std::move(*f);
  }
  c.is_amendment = child_bool(cover_page, "isAmendment");
  c.amendment_number = child_i32(cover_page, "amendmentNo");
  // Depends on the element alone, not on what isAmendment says.
  if (const Node* info = child_element(cover_page, "amendmentInfo")) c.amendment_info = read_amendment_info(*info);
  xml::Outcome<FilingManager> manager = read_filing_manager(cover_page);
  if (!manager.ok()) return std::move(manager.failure());
  c.filing_manager = manager.value();
  if (auto f = record::required_text(cover_page, "reportType", c.report_type)) return std::move(*f);
  c.form13f_file_number = child_text(cover_page, "form13FFileNumber");
  c.crd_number = child_i32(cover_page, "crdNumber");
  c.sec_file_number = child_text(cover_page, "secFileNumber");
  if (const Node* others = child_element(cover_page, "otherManagersInfo")) {
    // Two levels of absence are kept apart: an otherManagersInfo without an otherManager is stored
    // as present, with an empty other_manager inside.
    c.other_managers_info = OtherManagersInfo{read_other_manager(*others)};
  }
  // A required answer: text that is not a yes/no form counts as missing.
  std::optional<bool> instruction5 = child_bool(cover_page, "provideInfoForInstruction5");
  // Tests whether an answer exists, not what it is, so a false answer passes and is stored.
  if (!instruction5) return xml::not_found_error("provideInfoForInstruction5");
  c.provide_info_for_instruction5 = *instruction5;
  c.additional_information = child_text(cover_page, "additionalInformation");
  return c;
}

}  // namespace edgar::form13f
