// parseOwnershipForm: reads the document, then builds its result object.
#include <utility>

#include "bindings.h"
#include "js_ownership_tables.h"
#include "ownership/ownership_document.h"

namespace edgar::js {

using namespace edgar::ownership;

napi_value to_js(Converter& js, const Issuer& issuer) {
  napi_value o = js.object();
  set_field(js, o, "cik", issuer.cik);
  set_field(js, o, "name", issuer.name);
  set_field(js, o, "tradingSymbol", issuer.trading_symbol);
  return o;
}

napi_value to_js(Converter& js, const ReportingOwnerId& id) {
  napi_value o = js.object();
  set_field(js, o, "cik", id.cik);
  set_field(js, o, "ccc", id.ccc);
  set_field(js, o, "name", id.name);
  return o;
}

napi_value to_js(Converter& js, const ReportingOwnerAddress& a) {
  napi_value o = js.object();
  set_field(js, o, "street1", a.street1);
  set_field(js, o, "street2", a.street2);
  set_field(js, o, "city", a.city);
  set_field(js, o, "state", a.state);
  set_field(js, o, "zipCode", a.zip_code);
  set_field(js, o, "stateDescription", a.state_description);
  return o;
}

napi_value to_js(Converter& js, const ReportingOwnerRelationship& r) {
  napi_value o = js.object();
  set_field(js, o, "isDirector", r.is_director);
  set_field(js, o, "isOfficer", r.is_officer);
  set_field(js, o, "isTenPercentOwner", r.is_ten_percent_owner);
  set_field(js, o, "isOther", r.is_other);
  set_field(js, o, "officerTitle", r.officer_title);
  set_field(js, o, "otherText", r.other_text);
  return o;
}

napi_value to_js(Converter& js, const ReportingOwner& owner) {
  napi_value o = js.object();
  set_field(js, o, "id", owner.id);
  set_field(js, o, "address", owner.address);
  set_field(js, o, "relationship", owner.relationship);
  return o;
}

napi_value to_js(Converter& js, const Footnote& f) {
  napi_value o = js.object();
  set_field(js, o, "id", f.id);
  set_field(js, o, "note", f.note);
  return o;
}

napi_value to_js(Converter& js, const OwnerSignature& s) {
  napi_value o = js.object();
  set_field(js, o, "name", s.name);
  set_field(js, o, "date", s.date);
  return o;
}

napi_value to_js(Converter& js, const OwnershipDocument& d) {
  napi_value o = js.object();
  set_field(js, o, "schemaVersion", d.schema_version);
  set_field(js, o, "documentType", d.document_type);
  set_field(js, o, "periodOfReport", d.period_of_report);
  set_field(js, o, "dateOfOriginalSubmission", d.date_of_original_submission);
  set_field(js, o, "noSecuritiesOwned", d.no_securities_owned);
  set_field(js, o, "notSubjectToSection16", d.not_subject_to_section16);
  set_field(js, o, "form3HoldingsReported", d.form3_holdings_reported);
  set_field(js, o, "form4TransactionsReported", d.form4_transactions_reported);
  set_field(js, o, "issuer", d.issuer);
  set_field(js, o, "reportingOwners", d.reporting_owners);
  set_field(js, o, "aff10B5One", d.aff10b5_one);
  set_field(js, o, "nonDerivativeTable", d.non_derivative_table);
  set_field(js, o, "derivativeTable", d.derivative_table);
  set_field(js, o, "footnotes", d.footnotes);
  set_field(js, o, "remarks", d.remarks);
  set_field(js, o, "ownerSignatures", d.owner_signatures);
  return o;
}

xml::Outcome<napi_value> bind_ownership_form(Converter& js, const xml::Node& root) {
  xml::Outcome<OwnershipDocument> doc = parse_ownership_document(root);
  if (!doc.ok()) return std::move(doc.failure());
  return to_js(js, doc.value());
}

}  // namespace edgar::js
