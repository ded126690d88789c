// parseForm13F: reads the whole primary document into its record first, then
// converts it, so a failing document never yields a partial object.
#include <utility>

#include "bindings.h"
#include "form13f/submission.h"

namespace edgar::js {

using namespace edgar::form13f;

// Converters for the records, leaves first. Properties are set in the
// order of the fields; absent optional fields set none.

napi_value to_js(Converter& js, const FilerFlags& r) {
  napi_value o = js.object();
  set_field(js, o, "confirmingCopyFlag", r.confirming_copy_flag);
  set_field(js, o, "returnCopyFlag", r.return_copy_flag);
  set_field(js, o, "overrideInternetFlag", r.override_internet_flag);
  return o;
}

napi_value to_js(Converter& js, const FilerCredentials& r) {
  napi_value o = js.object();
  set_field(js, o, "cik", r.cik);
  set_field(js, o, "ccc", r.ccc);
  return o;
}

napi_value to_js(Converter& js, const Filer& r) {
  napi_value o = js.object();
  set_field(js, o, "credentials", r.credentials);
  set_field(js, o, "fileNumber", r.file_number);
  return o;
}

napi_value to_js(Converter& js, const FilerContact& r) {
  napi_value o = js.object();
  set_field(js, o, "name", r.name);
  set_field(js, o, "phoneNumber", r.phone_number);
  set_field(js, o, "emailAddress", r.email_address);
  return o;
}

napi_value to_js(Converter& js, const FilerNotifications& r) {
  napi_value o = js.object();
  set_field(js, o, "emailAddress", r.email_address);
  return o;
}

napi_value to_js(Converter& js, const FilerInfo& r) {
  napi_value o = js.object();
  set_field(js, o, "liveTestFlag", r.live_test_flag);
  set_field(js, o, "flags", r.flags);
  set_field(js, o, "filer", r.filer);
  set_field(js, o, "contact", r.contact);
  set_field(js, o, "notifications", r.notifications);
  set_field(js, o, "periodOfReport", r.period_of_report);
  set_field(js, o, "denovoRequest", r.denovo_request);
  return o;
}

napi_value to_js(Converter& js, const HeaderData& r) {
  napi_value o = js.object();
  set_field(js, o, "submissionType", r.submission_type);
  set_field(js, o, "filerInfo", r.filer_info);
  return o;
}

napi_value to_js(Converter& js, const AmendmentInfo& r) {
  napi_value o = js.object();
  set_field(js, o, "amendmentType", r.amendment_type);
  set_field(js, o, "confDeniedExpired", r.conf_denied_expired);
  set_field(js, o, "dataDeniedExpired", r.data_denied_expired);
  set_field(js, o, "dateReported", r.date_reported);
  set_field(js, o, "reasonForNonConfidentiality", r.reason_for_non_confidentiality);
  return o;
}

napi_value to_js(Converter& js, const FilingManagerAddress& r) {
  napi_value o = js.object();
  set_field(js, o, "street1", r.street1);
  set_field(js, o, "street2", r.street2);
  set_field(js, o, "city", r.city);
  set_field(js, o, "stateOrCountry", r.state_or_country);
  set_field(js, o, "zipCode", r.zip_code);
  return o;
}

napi_value to_js(Converter& js, const FilingManager& r) {
  napi_value o = js.object();
  set_field(js, o, "name", r.name);
  set_field(js, o, "address", r.address);
  return o;
}

napi_value to_js(Converter& js, const OtherManager& r) {
  napi_value o = js.object();
  set_field(js, o, "cik", r.cik);
  set_field(js, o, "name", r.name);
  set_field(js, o, "form13FFileNumber", r.form13f_file_number);
  set_field(js, o, "crdNumber", r.crd_number);
  set_field(js, o, "secFileNumber", r.sec_file_number);
  return o;
}

napi_value to_js(Converter& js, const OtherManagersInfo& r) {
  napi_value o = js.object();
  set_field(js, o, "otherManager", r.other_manager);
  return o;
}

napi_value to_js(Converter& js, const CoverPage& r) {
  napi_value o = js.object();
  set_field(js, o, "reportCalendarOrQuarter", r.report_calendar_or_quarter);
  set_field(js, o, "isAmendment", r.is_amendment);
  set_field(js, o, "amendmentNumber", r.amendment_number);
  set_field(js, o, "amendmentInfo", r.amendment_info);
  set_field(js, o, "filingManager", r.filing_manager);
  set_field(js, o, "reportType", r.report_type);
  set_field(js, o, "form13FFileNumber", r.form13f_file_number);
  set_field(js, o, "crdNumber", r.crd_number);
  set_field(js, o, "secFileNumber", r.sec_file_number);
  set_field(js, o, "otherManagersInfo", r.other_managers_info);
  set_field(js, o, "provideInfoForInstruction5", r.provide_info_for_instruction5);
  set_field(js, o, "additionalInformation", r.additional_information);
  return o;
}

napi_value to_js(Converter& js, const SignatureBlock& r) {
  napi_value o = js.object();
  set_field(js, o, "name", r.name);
  set_field(js, o, "title", r.title);
  set_field(js, o, "phone", r.phone);
  set_field(js, o, "signature", r.signature);
  set_field(js, o, "city", r.city);
  set_field(js, o, "stateOrCountry", r.state_or_country);
  set_field(js, o, "signatureDate", r.signature_date);
  return o;
}

napi_value to_js(Converter& js, const OtherManagerEntry& r) {
  napi_value o = js.object();
  set_field(js, o, "sequenceNumber", r.sequence_number);
  set_field(js, o, "manager", r.manager);
  return o;
}

napi_value to_js(Converter& js, const SummaryPage& r) {
  napi_value o = js.object();
  set_field(js, o, "otherIncludedManagersCount", r.other_included_managers_count);
  set_field(js, o, "tableEntryTotal", r.table_entry_total);
  set_field(js, o, "tableValueTotal", r.table_value_total);
  set_field(js, o, "isConfidentialOmitted", r.is_confidential_omitted);
  set_field(js, o, "otherManagers", r.other_managers);
  return o;
}

napi_value to_js(Converter& js, const DocumentEntry& r) {
  napi_value o = js.object();
  set_field(js, o, "conformedName", r.conformed_name);
  set_field(js, o, "conformedDocumentType", r.conformed_document_type);
  set_field(js, o, "description", r.description);
  set_field(js, o, "contents", r.contents);
  return o;
}

napi_value to_js(Converter& js, const FormData& r) {
  napi_value o = js.object();
  set_field(js, o, "coverPage", r.cover_page);
  set_field(js, o, "signatureBlock", r.signature_block);
  set_field(js, o, "summaryPage", r.summary_page);
  set_field(js, o, "documents", r.documents);
  return o;
}

napi_value to_js(Converter& js, const Form13FSubmission& r) {
  napi_value o = js.object();
  set_field(js, o, "schemaVersion", r.schema_version);
  set_field(js, o, "headerData", r.header_data);
  set_field(js, o, "formData", r.form_data);
  return o;
}

xml::Outcome<napi_value> bind_form13f(Converter& js, const xml::Node& root) {
  xml::Outcome<Form13FSubmission> submission = parse_form13f_submission(root);
  if (!submission.ok()) return std::move(submission.failure());
  return to_js(js, submission.value());
}

}  // namespace edgar::js
