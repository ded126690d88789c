// read_ownership_document: the reader of Forms 3, 4 and 5 in their XML
// form. It reads the direct children of the root element whatever the root
// is called.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ownership/derivative_table.h"
#include "ownership/footnotes.h"
#include "ownership/non_derivative_table.h"
#include "ownership/reporting_owners.h"
#include "record/field.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::ownership {

struct Issuer {
  std::string_view cik;
  std::optional<std::string_view> name;
  std::string_view trading_symbol;

  static constexpr auto fields() {
    using R = Issuer;
    return std::tuple{
        record::field("cik", &R::cik),
        record::field("name", &R::name),
        record::field("tradingSymbol", &R::trading_symbol)
    };
  }
};

// Field order is the result's property order; aff10B5One follows the
// reporting owners, away from the other flags.
struct OwnershipDocument {
  std::optional<std::string_view> schema_version;
  std::string_view document_type;
  std::string_view period_of_report;
  std::optional<std::string_view> date_of_original_submission;
  std::optional<bool> no_securities_owned;
  std::optional<bool> not_subject_to_section16;
  std::optional<bool> form3_holdings_reported;
  std::optional<bool> form4_transactions_reported;
  Issuer issuer;
  std::vector<ReportingOwner> reporting_owners;
  std::optional<bool> aff10b5_one;
  std::optional<NonDerivativeTable> non_derivative_table;
  std::optional<DerivativeTable> derivative_table;
  std::vector<Footnote> footnotes;
  std::optional<std::string_view> remarks;
  std::vector<OwnerSignature> owner_signatures;

  static constexpr auto fields() {
    using R = OwnershipDocument;
    return std::tuple{
        record::field("schemaVersion", &R::schema_version),
        record::field("documentType", &R::document_type),
        record::field("periodOfReport", &R::period_of_report),
        record::field("dateOfOriginalSubmission", &R::date_of_original_submission),
        record::field("noSecuritiesOwned", &R::no_securities_owned),
        record::field("notSubjectToSection16", &R::not_subject_to_section16),
        record::field("form3HoldingsReported", &R::form3_holdings_reported),
        record::field("form4TransactionsReported", &R::form4_transactions_reported),
        record::field("issuer", &R::issuer),
        record::field("reportingOwners", &R::reporting_owners),
        record::field("aff10B5One", &R::aff10b5_one),
        record::field("nonDerivativeTable", &R::non_derivative_table),
        record::field("derivativeTable", &R::derivative_table),
        record::field("footnotes", &R::footnotes),
        record::field("remarks", &R::remarks),
        record::field("ownerSignatures", &R::owner_signatures)
    };
  }
};

// The children of the root that hold the two tables.
inline constexpr std::string_view kNonDerivativeTable = "nonDerivativeTable";
inline constexpr std::string_view kDerivativeTable = "derivativeTable";

// Reads in a fixed order and stops at the first failure, so that order
// decides the message when several required parts are missing.
xml::Outcome<OwnershipDocument> read_ownership_document(const xml::Node& root);
xml::Outcome<Issuer> read_issuer(const xml::Node& issuer);

}  // namespace edgar::ownership
