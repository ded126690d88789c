// The `derivativeTable` of an ownership document: transactions in and
// holdings of derivative securities (options, warrants, convertible notes),
// each with its exercise terms and underlying security.
#pragma once

#include <optional>
#include <vector>

#include "ownership/entry_table.h"
#include "ownership/value_fields.h"
#include "record/field.h"
#include "xml/node.h"

namespace edgar::ownership {

// Field order is the result's property order: the deemed execution date
// comes before the transaction date here, unlike the non-derivative table.
struct DerivativeTransaction {
  std::optional<FootnotedValue> security_title;
  std::optional<FootnotedValue> conversion_or_exercise_price;
  std::optional<FootnotedValue> deemed_execution_date;
  std::optional<FootnotedValue> transaction_date;
  std::optional<TransactionCoding> transaction_coding;
  std::optional<FootnotedValue> transaction_timeliness;
  std::optional<TransactionAmounts> transaction_amounts;  // with a total value
  std::optional<FootnotedValue> exercise_date;
  std::optional<FootnotedValue> expiration_date;
  std::optional<UnderlyingSecurity> underlying_security;
  std::optional<PostTransactionAmounts> post_transaction_amounts;
  std::optional<OwnershipNature> ownership_nature;

  static constexpr auto fields() {
    using R = DerivativeTransaction;
    return std::tuple{
        record::field("securityTitle", &R::security_title),
        record::field("conversionOrExercisePrice", &R::conversion_or_exercise_price),
        record::field("deemedExecutionDate", &R::deemed_execution_date),
        record::field("transactionDate", &R::transaction_date),
        record::field("transactionCoding", &R::transaction_coding),
        record::field("transactionTimeliness", &R::transaction_timeliness),
        record::field("transactionAmounts", &R::transaction_amounts),
        record::field("exerciseDate", &R::exercise_date),
        record::field("expirationDate", &R::expiration_date),
        record::field("underlyingSecurity", &R::underlying_security),
        record::field("postTransactionAmounts", &R::post_transaction_amounts),
        record::field("ownershipNature", &R::ownership_nature)
    };
  }
};

struct DerivativeHolding {
  std::optional<FootnotedValue> security_title;
  std::optional<FootnotedValue> conversion_or_exercise_price;
  std::optional<HoldingCoding> transaction_coding;
  std::optional<FootnotedValue> exercise_date;
  std::optional<FootnotedValue> expiration_date;
  std::optional<UnderlyingSecurity> underlying_security;
  std::optional<PostTransactionAmounts> post_transaction_amounts;
  std::optional<OwnershipNature> ownership_nature;

  static constexpr auto fields() {
    using R = DerivativeHolding;
    return std::tuple{
        record::field("securityTitle", &R::security_title),
        record::field("conversionOrExercisePrice", &R::conversion_or_exercise_price),
        record::field("transactionCoding", &R::transaction_coding),
        record::field("exerciseDate", &R::exercise_date),
        record::field("expirationDate", &R::expiration_date),
        record::field("underlyingSecurity", &R::underlying_security),
        record::field("postTransactionAmounts", &R::post_transaction_amounts),
        record::field("ownershipNature", &R::ownership_nature)
    };
  }
};

using DerivativeTable = EntryTable<DerivativeTransaction, DerivativeHolding>;

// Never fails: every entry element gives one record, however empty. The
// table refers to the element, which must outlive it.
DerivativeTable read_derivative_table(const xml::Node& table);
DerivativeTransaction read_derivative_transaction(const xml::Node& element);
DerivativeHolding read_derivative_holding(const xml::Node& element);

}  // namespace edgar::ownership
