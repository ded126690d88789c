/*
 * Builds the two lists of a non-derivative table by pairing the table element with a child name
 * and a row reader for each list. The row readers take one entry element each and fill its record
 * from the shared value-field readers, so an entry that lacks a part just leaves that member
 * absent.
 */
#include "ownership/non_derivative_table.h"

#include "xml/lookup.h"

namespace edgar::ownership {

NonDerivativeTable read_non_derivative_table(const xml::Node& table) {
  // Transactions and holdings may be interleaved; each list keeps the
  // document order of its own kind.
  return {{table, "nonDerivativeTransaction", read_non_derivative_transaction},
          {table, "nonDerivativeHolding", read_non_derivative_holding}};
}

NonDerivativeTransaction read_non_derivative_transaction(const xml::Node& element) {
  NonDerivativeTransaction out;
  out.security_title = read_footnoted_value(element, "securityTitle");
  out.transaction_date = read_footnoted_value(element, "transactionDate");
  out.deemed_execution_date = read_footnoted_value(element, "deemedExecutionDate");
  out.transaction_coding = read_transaction_coding(element);
  out.transaction_timeliness = read_footnoted_value(element, "transactionTimeliness");
  // False keeps total_value absent here even if the element has a transactionTotalValue child.
  out.transaction_amounts = read_transaction_amounts(element, /*with_total_value=*/false);
  out.post_transaction_amounts = read_post_transaction_amounts(element);
  out.ownership_nature = read_ownership_nature(element);
  return out;
}

NonDerivativeHolding read_non_derivative_holding(const xml::Node& element) {
  NonDerivativeHolding out;
  out.security_title = read_footnoted_value(element, "securityTitle");
  // The element name is the same as in a transaction, but only the form type and footnote ids are
  // taken from it.
  out.transaction_coding = read_holding_coding(element);
  out.post_transaction_amounts = read_post_transaction_amounts(element);
  out.ownership_nature = read_ownership_nature(element);
  return out;
}

}  // namespace edgar::ownership
