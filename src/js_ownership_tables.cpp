// Converters for the ownership tables and their value fields. Definitions
// run from the innermost record outwards, so every converter is declared
// before the templates that call it are instantiated.
#include "js_ownership_tables.h"

namespace edgar::js {

using namespace edgar::ownership;

// A field such as securityTitle thus becomes an object rather than a bare value: callers read
// securityTitle.value and find its footnote ids beside it.
napi_value to_js(Converter& js, const FootnotedValue& v) {
  napi_value o = js.object();
  set_field(js, o, "value", v.value);
  set_field(js, o, "footnoteIds", v.footnote_ids);
  return o;
}

// A holding has no transaction code to give. The object still lands under transactionCoding in a
// holding's row, so that property has two shapes, depending on the kind of row.
napi_value to_js(Converter& js, const HoldingCoding& c) {
  napi_value o = js.object();
  set_field(js, o, "formType", c.form_type);
  set_field(js, o, "footnoteIds", c.footnote_ids);
  return o;
}

// The order of the set_field calls is the order of the properties, so moving a line changes the
// result's text.
napi_value to_js(Converter& js, const TransactionCoding& c) {
  napi_value o = js.object();
  set_field(js, o, "formType", c.form_type);
  set_field(js, o, "transactionCode", c.transaction_code);
  set_field(js, o, "equitySwapInvolved", c.equity_swap_involved);
  set_field(js, o, "footnoteIds", c.footnote_ids);
  return o;
}

// totalValue is handed over without a test: whether it was looked for is settled at reading, where
// derivative transactions ask for it through with_total_value.
napi_value to_js(Converter& js, const TransactionAmounts& a) {
  napi_value o = js.object();
  set_field(js, o, "shares", a.shares);
  set_field(js, o, "pricePerShare", a.price_per_share);
  set_field(js, o, "totalValue", a.total_value);
  set_field(js, o, "acquiredDisposedCode", a.acquired_disposed_code);
  return o;
}

// Holdings go through this converter too, so these property names mention a transaction even in
// rows that have none.
napi_value to_js(Converter& js, const PostTransactionAmounts& a) {
  napi_value o = js.object();
  set_field(js, o, "sharesOwnedFollowingTransaction", a.shares_owned_following_transaction);
  set_field(js, o, "valueOwnedFollowingTransaction", a.value_owned_following_transaction);
  return o;
}

napi_value to_js(Converter& js, const OwnershipNature& n) {
  napi_value o = js.object();
  set_field(js, o, "directOrIndirectOwnership", n.direct_or_indirect_ownership);
  set_field(js, o, "natureOfOwnership", n.nature_of_ownership);
  return o;
}

// Called for the two derivative records. Its value property is a sibling of title and shares, not
// the value inside a FootnotedValue.
napi_value to_js(Converter& js, const UnderlyingSecurity& u) {
  napi_value o = js.object();
  set_field(js, o, "title", u.title);
  set_field(js, o, "shares", u.shares);
  set_field(js, o, "value", u.value);
  return o;
}

// transactionDate comes before deemedExecutionDate here, the reverse of the derivative
// transaction; keep the two orders apart when editing either.
napi_value to_js(Converter& js, const NonDerivativeTransaction& t) {
  napi_value o = js.object();
  set_field(js, o, "securityTitle", t.security_title);
  set_field(js, o, "transactionDate", t.transaction_date);
  set_field(js, o, "deemedExecutionDate", t.deemed_execution_date);
  set_field(js, o, "transactionCoding", t.transaction_coding);
  set_field(js, o, "transactionTimeliness", t.transaction_timeliness);
  set_field(js, o, "transactionAmounts", t.transaction_amounts);
  set_field(js, o, "postTransactionAmounts", t.post_transaction_amounts);
  set_field(js, o, "ownershipNature", t.ownership_nature);
  return o;
}

// Holdings carry no dates, timeliness or amounts of a transaction; their transactionCoding is the
// short form without a transaction code.
napi_value to_js(Converter& js, const NonDerivativeHolding& h) {
  napi_value o = js.object();
  set_field(js, o, "securityTitle", h.security_title);
  set_field(js, o, "transactionCoding", h.transaction_coding);
  set_field(js, o, "postTransactionAmounts", h.post_transaction_amounts);
  set_field(js, o, "ownershipNature", h.ownership_nature);
  return o;
}

// Names and order match DerivativeTransaction::fields(), so a field added or moved there needs the
// same change here.
napi_value to_js(Converter& js, const DerivativeTransaction& t) {
  napi_value o = js.object();
  set_field(js, o, "securityTitle", t.security_title);
  set_field(js, o, "conversionOrExercisePrice", t.conversion_or_exercise_price);
  set_field(js, o, "deemedExecutionDate", t.deemed_execution_date);
  set_field(js, o, "transactionDate", t.transaction_date);
  set_field(js, o, "transactionCoding", t.transaction_coding);
  set_field(js, o, "transactionTimeliness", t.transaction_timeliness);
  set_field(js, o, "transactionAmounts", t.transaction_amounts);
  set_field(js, o, "exerciseDate", t.exercise_date);
  set_field(js, o, "expirationDate", t.expiration_date);
  set_field(js, o, "underlyingSecurity", t.underlying_security);
  set_field(js, o, "postTransactionAmounts", t.post_transaction_amounts);
  set_field(js, o, "ownershipNature", t.ownership_nature);
  return o;
}

// Eight of the derivative transaction's twelve properties, in the same relative order: the two
// transaction dates, the timeliness and the amounts are left out.
napi_value to_js(Converter& js, const DerivativeHolding& h) {
  napi_value o = js.object();
  set_field(js, o, "securityTitle", h.security_title);
  set_field(js, o, "conversionOrExercisePrice", h.conversion_or_exercise_price);
  set_field(js, o, "transactionCoding", h.transaction_coding);
  set_field(js, o, "exerciseDate", h.exercise_date);
  set_field(js, o, "expirationDate", h.expiration_date);
  set_field(js, o, "underlyingSecurity", h.underlying_security);
  set_field(js, o, "postTransactionAmounts", h.post_transaction_amounts);
  set_field(js, o, "ownershipNature", h.ownership_nature);
  return o;
}

// Both fields are element lists, whose rows are read as the result is written, so the table's XML
// element must still be alive when this runs.
napi_value to_js(Converter& js, const NonDerivativeTable& table) {
  napi_value o = js.object();
  set_field(js, o, "transactions", table.transactions);
  set_field(js, o, "holdings", table.holdings);
  return o;
}

// Transactions come out ahead of holdings even where the document interleaves them; the order
// between the two kinds is lost.
napi_value to_js(Converter& js, const DerivativeTable& table) {
  napi_value o = js.object();
  set_field(js, o, "transactions", table.transactions);
  set_field(js, o, "holdings", table.holdings);
  return o;
}

}  // namespace edgar::js
