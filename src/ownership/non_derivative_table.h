// The `nonDerivativeTable` of an ownership document: transactions in and
// holdings of non-derivative securities (common stock and the like).
#pragma once

#include <optional>
#include <vector>

#include "ownership/value_fields.h"
#include "xml/node.h"

namespace edgar::ownership {

struct NonDerivativeTransaction {
  std::optional<FootnotedValue> security_title;
  std::optional<FootnotedValue> transaction_date;
  std::optional<FootnotedValue> deemed_execution_date;
  std::optional<TransactionCoding> transaction_coding;
  std::optional<FootnotedValue> transaction_timeliness;
  std::optional<TransactionAmounts> transaction_amounts;  // never with a total value
  std::optional<PostTransactionAmounts> post_transaction_amounts;
  std::optional<OwnershipNature> ownership_nature;
};

struct NonDerivativeHolding {
  std::optional<FootnotedValue> security_title;
  std::optional<HoldingCoding> transaction_coding;
  std::optional<PostTransactionAmounts> post_transaction_amounts;
  std::optional<OwnershipNature> ownership_nature;
};

struct NonDerivativeTable {
  std::vector<NonDerivativeTransaction> transactions;
  std::vector<NonDerivativeHolding> holdings;
};

// Never fails: every entry element gives one record, however empty.
NonDerivativeTable parse_non_derivative_table(const xml::Node& table);
NonDerivativeTransaction parse_non_derivative_transaction(const xml::Node& element);
NonDerivativeHolding parse_non_derivative_holding(const xml::Node& element);

}  // namespace edgar::ownership
