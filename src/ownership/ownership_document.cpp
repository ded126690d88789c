/*
 * Reads a whole ownership document from its root element into one record. Required parts return
 * their failure at once, while optional texts, flags and tables are left absent when missing. The
 * issuer is read here, and owners, tables, footnotes and signatures go to their own readers, whose
 * results are moved into the record. The tables keep referring to the tree, so the tree must
 * outlive the returned document.
 */
#include "ownership/ownership_document.h"

#include <utility>

#include "record/required_field.h"
#include "xml/lookup.h"

namespace edgar::ownership {

// The CIK and the trading symbol are required and the name is not. An issuer lacking both required
// texts reports the CIK, which is checked first.
xml::Outcome<Issuer> read_issuer(const xml::Node& issuer) {
  Issuer out;
  if (auto f = record::required_text(issuer, "issuerCik", out.cik)) return std::move(*f);
  out.name = xml::child_text(issuer, "issuerName");
  if (auto f = record::required_text(issuer, "issuerTradingSymbol", out.trading_symbol)) return std::move(*f);
  return out;
}

xml::Outcome<OwnershipDocument> read_ownership_document(const xml::Node& root) {
  OwnershipDocument doc;
  doc.schema_version = xml::child_text(root, "schemaVersion");
  // The helper fills the member and returns nothing on success; a returned failure ends the read,
  // and the partly filled document is dropped.
  if (auto f = record::required_text(root, "documentType", doc.document_type)) return std::move(*f);
  if (auto f = record::required_text(root, "periodOfReport", doc.period_of_report)) return std::move(*f);
  doc.date_of_original_submission = xml::child_text(root, "dateOfOriginalSubmission");
  doc.no_securities_owned = xml::child_bool(root, "noSecuritiesOwned");
  doc.not_subject_to_section16 = xml::child_bool(root, "notSubjectToSection16");
  doc.form3_holdings_reported = xml::child_bool(root, "form3HoldingsReported");
  doc.form4_transactions_reported = xml::child_bool(root, "form4TransactionsReported");
  // The XML name has a small b; the result property has a capital one.
  doc.aff10b5_one = xml::child_bool(root, "aff10b5One");

  const xml::Node* issuer = nullptr;
  if (auto f = record::required_element(root, "issuer", issuer)) return std::move(*f);
  // The dereference relies on the check above: the pointer is set once required_element reports no
  // failure.
  xml::Outcome<Issuer> parsed_issuer = read_issuer(*issuer);
  if (!parsed_issuer.ok()) return std::move(parsed_issuer.failure());
  doc.issuer = parsed_issuer.value();

  // Whatever is wrong with an owner, the document reports the owner missing.
  xml::Outcome<std::vector<ReportingOwner>> owners = read_reporting_owners(root);
  // For example, an owner without rptOwnerCik fails in its own reader, but that failure is dropped
  // here and the caller is told that reportingOwner was not found.
  if (!owners.ok()) return xml::not_found_error("reportingOwner");
  doc.reporting_owners = std::move(owners.value());

  // A missing table leaves the field absent, which differs from a table element without entries:
  // that one gives a present table with empty lists.
  if (const xml::Node* t = xml::child_element(root, kNonDerivativeTable)) {
    doc.non_derivative_table = read_non_derivative_table(*t);
  }
  if (const xml::Node* t = xml::child_element(root, kDerivativeTable)) {
    doc.derivative_table = read_derivative_table(*t);
  }
  doc.footnotes = read_footnotes(root);
  doc.remarks = xml::child_text(root, "remarks");

  xml::Outcome<std::vector<OwnerSignature>> signatures = read_owner_signatures(root);
  if (!signatures.ok()) return std::move(signatures.failure());
  doc.owner_signatures = std::move(signatures.value());
  return doc;
}

}  // namespace edgar::ownership
