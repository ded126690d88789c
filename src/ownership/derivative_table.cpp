/*
 * Turns the rows of a derivative table into records. The table reader only ties each list to the
 * element, a row name and a row reader; the lists call that reader when a row is wanted. The row
 * readers look up each field by name and have no way to report a failure.
 */
#include "ownership/derivative_table.h"

#include "xml/lookup.h"

namespace edgar::ownership {

DerivativeTable read_derivative_table(const xml::Node& table) {
  // Transactions and holdings may be interleaved; each list keeps the
  // document order of its own kind.
  return {{table, "derivativeTransaction", read_derivative_transaction},
          {table, "derivativeHolding", read_derivative_holding}};
}

// Each lookup starts from the same element, so these lines could run in any order; the result's
// property order comes from the struct.
DerivativeTransaction read_derivative_transaction(const xml::Node& element) {
  DerivativeTransaction out;
  out.security_title = read_footnoted_value(element, "securityTitle");
  out.conversion_or_exercise_price = read_footnoted_value(element, "conversionOrExercisePrice");
  out.deemed_execution_date = read_footnoted_value(element, "deemedExecutionDate");
  out.transaction_date = read_footnoted_value(element, "transactionDate");
  out.transaction_coding = read_transaction_coding(element);
  out.transaction_timeliness = read_footnoted_value(element, "transactionTimeliness");
  out.transaction_amounts = read_transaction_amounts(element, /*with_total_value=*/true);
  out.exercise_date = read_footnoted_value(element, "exerciseDate");
  out.expiration_date = read_footnoted_value(element, "expirationDate");
  out.underlying_security = read_underlying_security(element);
  out.post_transaction_amounts = read_post_transaction_amounts(element);
  out.ownership_nature = read_ownership_nature(element);
  return out;
}

DerivativeHolding read_derivative_holding(const xml::Node& element) {
  DerivativeHolding out;
  out.security_title = read_footnoted_value(element, "securityTitle");
  out.conversion_or_exercise_price = read_footnoted_value(element, "conversionOrExercisePrice");
  // A holding's coding is a type of its own, without a transaction code, hence a different reader
  // from the transaction's.
  out.transaction_coding = read_holding_coding(element);
  out.exercise_date = read_footnoted_value(element, "exerciseDate");
  out.expiration_date = read_footnoted_value(element, "expirationDate");
  out.underlying_security = read_underlying_security(element);
  out.post_transaction_amounts = read_post_transaction_amounts(element);
  out.ownership_nature = read_ownership_nature(element);
  return out;
}

}  // namespace edgar::ownership
