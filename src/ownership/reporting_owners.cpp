/*
 * Reads the reporting owners of a document, each from one reportingOwner element. The list reader
 * calls the single-owner reader for each element and passes on the first failure, so the result is
 * either all the owners or none. Within an owner, only the id element and its CIK are required;
 * the address and relationship go to helpers that cannot fail.
 */
#include "ownership/reporting_owners.h"

#include <utility>

#include "record/required_field.h"
#include "xml/lookup.h"

namespace edgar::ownership {
namespace {

ReportingOwnerAddress read_address(const xml::Node& a) {
  ReportingOwnerAddress out;
  out.street1 = xml::child_text(a, "rptOwnerStreet1");
  out.street2 = xml::child_text(a, "rptOwnerStreet2");
  out.city = xml::child_text(a, "rptOwnerCity");
  out.state = xml::child_text(a, "rptOwnerState");
  out.zip_code = xml::child_text(a, "rptOwnerZipCode");
  out.state_description = xml::child_text(a, "rptOwnerStateDescription");
  return out;
}

// A flag that is missing stays absent instead of becoming false, so the result can tell "not
// stated" from "stated as no". The texts are taken whatever the flags say: an officer title is
// kept even where isOfficer is absent.
ReportingOwnerRelationship read_relationship(const xml::Node& r) {
  ReportingOwnerRelationship out;
  out.is_director = xml::child_bool(r, "isDirector");
  out.is_officer = xml::child_bool(r, "isOfficer");
  out.is_ten_percent_owner = xml::child_bool(r, "isTenPercentOwner");
  out.is_other = xml::child_bool(r, "isOther");
  out.officer_title = xml::child_text(r, "officerTitle");
  out.other_text = xml::child_text(r, "otherText");
  return out;
}

}  // namespace

xml::Outcome<ReportingOwner> read_reporting_owner(const xml::Node& element) {
  const xml::Node* id = nullptr;
  if (auto f = record::required_element(element, "reportingOwnerId", id)) return std::move(*f);
  ReportingOwner out;
  // The CIK is looked up inside the id element, not directly under the owner.
  if (auto f = record::required_text(*id, "rptOwnerCik", out.id.cik)) return std::move(*f);
  out.id.ccc = xml::child_text(*id, "rptOwnerCcc");
  out.id.name = xml::child_text(*id, "rptOwnerName");
  if (const xml::Node* a = xml::child_element(element, "reportingOwnerAddress")) out.address = read_address(*a);
  if (const xml::Node* r = xml::child_element(element, "reportingOwnerRelationship")) {
    out.relationship = read_relationship(*r);
  }
  return out;
}

xml::Outcome<std::vector<ReportingOwner>> read_reporting_owners(const xml::Node& root) {
  std::vector<ReportingOwner> owners;
  for (const xml::Node& e : xml::child_elements(root, "reportingOwner")) {
    xml::Outcome<ReportingOwner> owner = read_reporting_owner(e);
    // One unreadable owner discards those already collected: if the second of three fails, the
    // first is dropped and the third is not read.
    if (!owner.ok()) return std::move(owner.failure());
    owners.push_back(std::move(owner.value()));
  }
  // Reached with an empty list only when root has no reportingOwner child, since an unreadable one
  // has already returned above.
  if (owners.empty()) return xml::not_found_error("reportingOwner");
  return owners;
}

}  // namespace edgar::ownership
