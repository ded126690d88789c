// The `nonDerivativeTable` of an ownership document: transactions in and
// holdings of non-derivative securities (common stock and the like).
#pragma once

#include <optional>
#include <vector>

#include "ownership/entry_table.h"
#include "ownership/value_fields.h"
#include "record/field.h"
#include "xml/node.h"

namespace edgar::ownership {

// One transaction entry. Each member mirrors one child element of the entry and is absent when
// that child is missing, so an entry with no children gives a record with no member set.
struct NonDerivativeTransaction {
  std::optional<FootnotedValue> security_title;
  // Two levels can be absent. A transactionDate element with no value child but a footnoteId
  // citing F1 gives a present field whose value is absent and whose footnote_ids hold F1; no
  // transactionDate element at all gives an absent field.
  std::optional<FootnotedValue> transaction_date;
  std::optional<FootnotedValue> deemed_execution_date;
  std::optional<TransactionCoding> transaction_coding;
  std::optional<FootnotedValue> transaction_timeliness;
  std::optional<TransactionAmounts> transaction_amounts;  // never with a total value
  std::optional<PostTransactionAmounts> post_transaction_amounts;
  std::optional<OwnershipNature> ownership_nature;

  static constexpr auto fields() {
    using R = NonDerivativeTransaction;
    // The order here sets the property order of the result, whatever the order of the members
    // above. A new member also needs an entry here, because conversion walks this list and not the
    // struct.
    return std::tuple{
        record::field("securityTitle", &R::security_title),
        record::field("transactionDate", &R::transaction_date),
        record::field("deemedExecutionDate", &R::deemed_execution_date),
        record::field("transactionCoding", &R::transaction_coding),
        record::field("transactionTimeliness", &R::transaction_timeliness),
        record::field("transactionAmounts", &R::transaction_amounts),
        record::field("postTransactionAmounts", &R::post_transaction_amounts),
        record::field("ownershipNature", &R::ownership_nature)
    };
  }
};

// One holding entry: a position without the dates, timeliness and amounts that a transaction has.
struct NonDerivativeHolding {
  std::optional<FootnotedValue> security_title;
  // Shares its property name with the transaction's field but has the narrower type, without a
  // transaction code or equity swap flag.
  std::optional<HoldingCoding> transaction_coding;
  std::optional<PostTransactionAmounts> post_transaction_amounts;
  std::optional<OwnershipNature> ownership_nature;

  static constexpr auto fields() {
    using R = NonDerivativeHolding;
    return std::tuple{
        record::field("securityTitle", &R::security_title),
        record::field("transactionCoding", &R::transaction_coding),
        record::field("postTransactionAmounts", &R::post_transaction_amounts),
        record::field("ownershipNature", &R::ownership_nature)
    };
  }
};

using NonDerivativeTable = EntryTable<NonDerivativeTransaction, NonDerivativeHolding>;

// Never fails: every entry element gives one record, however empty. The
// table refers to the element, which must outlive it.
NonDerivativeTable read_non_derivative_table(const xml::Node& table);
// Both row readers are passed by name to the table's lists, so they keep this shape: one element
// in, a plain record out, with no way to report a failure.
NonDerivativeTransaction read_non_derivative_transaction(const xml::Node& element);
NonDerivativeHolding read_non_derivative_holding(const xml::Node& element);

}  // namespace edgar::ownership
