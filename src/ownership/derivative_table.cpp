#include "ownership/derivative_table.h"

#include "xml/lookup.h"

namespace edgar::ownership {

DerivativeTable parse_derivative_table(const xml::Node& table) {
  DerivativeTable out;
  for (const xml::Node& e : xml::child_elements(table, "derivativeTransaction")) {
    out.transactions.push_back(parse_derivative_transaction(e));
  }
  for (const xml::Node& e : xml::child_elements(table, "derivativeHolding")) {
    out.holdings.push_back(parse_derivative_holding(e));
  }
  return out;
}

DerivativeTransaction parse_derivative_transaction(const xml::Node& element) {
  DerivativeTransaction out;
  out.security_title = parse_footnoted_value(element, "securityTitle");
  out.conversion_or_exercise_price = parse_footnoted_value(element, "conversionOrExercisePrice");
  out.deemed_execution_date = parse_footnoted_value(element, "deemedExecutionDate");
  out.transaction_date = parse_footnoted_value(element, "transactionDate");
  out.transaction_coding = parse_transaction_coding(element);
  out.transaction_timeliness = parse_footnoted_value(element, "transactionTimeliness");
  out.transaction_amounts = parse_transaction_amounts(element, /*with_total_value=*/true);
  out.exercise_date = parse_footnoted_value(element, "exerciseDate");
  out.expiration_date = parse_footnoted_value(element, "expirationDate");
  out.underlying_security = parse_underlying_security(element);
  out.post_transaction_amounts = parse_post_transaction_amounts(element);
  out.ownership_nature = parse_ownership_nature(element);
  return out;
}

DerivativeHolding parse_derivative_holding(const xml::Node& element) {
  DerivativeHolding out;
  out.security_title = parse_footnoted_value(element, "securityTitle");
  out.conversion_or_exercise_price = parse_footnoted_value(element, "conversionOrExercisePrice");
  out.transaction_coding = parse_holding_coding(element);
  out.exercise_date = parse_footnoted_value(element, "exerciseDate");
  out.expiration_date = parse_footnoted_value(element, "expirationDate");
  out.underlying_security = parse_underlying_security(element);
  out.post_transaction_amounts = parse_post_transaction_amounts(element);
  out.ownership_nature = parse_ownership_nature(element);
  return out;
}

}  // namespace edgar::ownership
