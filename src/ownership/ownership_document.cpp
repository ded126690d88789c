#include "ownership/ownership_document.h"

#include <utility>

#include "xml/lookup.h"

namespace edgar::ownership {

xml::Outcome<Issuer> parse_issuer(const xml::Node& issuer) {
  Issuer out;
  xml::Text cik = xml::child_text(issuer, "issuerCik");
  if (!cik) return xml::not_found_error("issuerCik");
  out.cik = *cik;
  out.name = xml::child_text(issuer, "issuerName");
  xml::Text symbol = xml::child_text(issuer, "issuerTradingSymbol");
  if (!symbol) return xml::not_found_error("issuerTradingSymbol");
  out.trading_symbol = *symbol;
  return out;
}

xml::Outcome<OwnershipDocument> parse_ownership_document(const xml::Node& root) {
  OwnershipDocument doc;
  doc.schema_version = xml::child_text(root, "schemaVersion");
  xml::Text document_type = xml::child_text(root, "documentType");
  if (!document_type) return xml::not_found_error("documentType");
  doc.document_type = *document_type;
  xml::Text period = xml::child_text(root, "periodOfReport");
  if (!period) return xml::not_found_error("periodOfReport");
  doc.period_of_report = *period;
  doc.date_of_original_submission = xml::child_text(root, "dateOfOriginalSubmission");
  doc.no_securities_owned = xml::child_bool(root, "noSecuritiesOwned");
  doc.not_subject_to_section16 = xml::child_bool(root, "notSubjectToSection16");
  doc.form3_holdings_reported = xml::child_bool(root, "form3HoldingsReported");
  doc.form4_transactions_reported = xml::child_bool(root, "form4TransactionsReported");
  // The XML name has a small b; the result property has a capital one.
  doc.aff10b5_one = xml::child_bool(root, "aff10b5One");

  const xml::Node* issuer = xml::child_element(root, "issuer");
  if (issuer == nullptr) return xml::not_found_error("issuer");
  xml::Outcome<Issuer> parsed_issuer = parse_issuer(*issuer);
  if (!parsed_issuer.ok()) return std::move(parsed_issuer.failure());
  doc.issuer = parsed_issuer.value();

  // Whatever is wrong with an owner, the document reports the owner missing.
  xml::Outcome<std::vector<ReportingOwner>> owners = parse_reporting_owners(root);
  if (!owners.ok()) return xml::not_found_error("reportingOwner");
  doc.reporting_owners = std::move(owners.value());

  if (const xml::Node* t = xml::child_element(root, "nonDerivativeTable")) {
    doc.non_derivative_table = parse_non_derivative_table(*t);
  }
  if (const xml::Node* t = xml::child_element(root, "derivativeTable")) {
    doc.derivative_table = parse_derivative_table(*t);
  }
  doc.footnotes = parse_footnotes(root);
  doc.remarks = xml::child_text(root, "remarks");

  xml::Outcome<std::vector<OwnerSignature>> signatures = parse_owner_signatures(root);
  if (!signatures.ok()) return std::move(signatures.failure());
  doc.owner_signatures = std::move(signatures.value());
  return doc;
}

}  // namespace edgar::ownership
