/*
 * Reads value fields and the small records built from them. Each record reader looks up its own
 * element under the parent, returns an absent record if it is missing, and otherwise fills the
 * members from that element's children. Most members pass through read_footnoted_value, which in
 * turn uses read_footnote_ids; the two coding readers take plain texts and call read_footnote_ids
 * themselves. No state is shared, so the readers can be called in any order.
 */
#include "ownership/value_fields.h"

#include "xml/lookup.h"

namespace edgar::ownership {

// Keeps the datum and its citations apart. A transactionShares field with a value of 100 and one
// footnoteId whose id is F1 gives the typed value of "100" and the list F1.
std::optional<FootnotedValue> read_footnoted_value(const xml::Node& parent, std::string_view name) {
  const xml::Node* field = xml::child_element(parent, name);
  if (field == nullptr) return std::nullopt;
  FootnotedValue out;
  if (const xml::Node* v = xml::child_element(*field, "value")) {
    // An empty `value` (or one opening with a comment) still states a value:
    // the empty string.
    out.value = xml::typed_value(xml::element_text(*v).value_or(std::string_view("")));
  }
  // Read whether or not there was a value child, since a field may consist of a footnote citation
  // alone.
  out.footnote_ids = read_footnote_ids(*field);
  return out;
}

FootnoteIds read_footnote_ids(const xml::Node& element) {
  FootnoteIds ids;
  for (const xml::Node& e : xml::child_elements(element, "footnoteId")) {
    // A footnoteId without an id attribute is skipped. Repeated ids are kept in the order they
    // occur, and none is checked against the document's footnotes.
    if (xml::Text id = xml::attribute_value(e, "id")) ids.push_back(*id);
  }
  return ids;
}

// Looks for the same element name as read_transaction_coding; the caller's choice of reader
// decides which record comes out.
std::optional<HoldingCoding> read_holding_coding(const xml::Node& parent) {
  const xml::Node* c = xml::child_element(parent, "transactionCoding");
  if (c == nullptr) return std::nullopt;
  HoldingCoding out;
  out.form_type = xml::child_text(*c, "transactionFormType");
  out.footnote_ids = read_footnote_ids(*c);
  return out;
}

std::optional<TransactionCoding> read_transaction_coding(const xml::Node& parent) {
  const xml::Node* c = xml::child_element(parent, "transactionCoding");
  if (c == nullptr) return std::nullopt;
  TransactionCoding out;
  // The children of a coding are plain texts and a flag, not value fields, so the footnote ids
  // come from the coding element itself and apply to it as a whole.
  out.form_type = xml::child_text(*c, "transactionFormType");
  out.transaction_code = xml::child_text(*c, "transactionCode");
  out.equity_swap_involved = xml::child_bool(*c, "equitySwapInvolved");
  out.footnote_ids = read_footnote_ids(*c);
  return out;
}

std::optional<TransactionAmounts> read_transaction_amounts(const xml::Node& parent, bool with_total_value) {
  const xml::Node* a = xml::child_element(parent, "transactionAmounts");
  if (a == nullptr) return std::nullopt;
  TransactionAmounts out;
  out.shares = read_footnoted_value(*a, "transactionShares");
  out.price_per_share = read_footnoted_value(*a, "transactionPricePerShare");
  // Without the flag the child is not looked up, so total_value is absent whether or not the
  // document has one.
  if (with_total_value) out.total_value = read_footnoted_value(*a, "transactionTotalValue");
  out.acquired_disposed_code = read_footnoted_value(*a, "transactionAcquiredDisposedCode");
  return out;
}

// Shares and value are read independently: either, both or neither may be present, and an element
// with neither still gives a present record.
std::optional<PostTransactionAmounts> read_post_transaction_amounts(const xml::Node& parent) {
  const xml::Node* e = xml::child_element(parent, "postTransactionAmounts");
  if (e == nullptr) return std::nullopt;
  PostTransactionAmounts out;
  out.shares_owned_following_transaction = read_footnoted_value(*e, "sharesOwnedFollowingTransaction");
  out.value_owned_following_transaction = read_footnoted_value(*e, "valueOwnedFollowingTransaction");
  return out;
}

std::optional<OwnershipNature> read_ownership_nature(const xml::Node& parent) {
  const xml::Node* e = xml::child_element(parent, "ownershipNature");
  if (e == nullptr) return std::nullopt;
  OwnershipNature out;
  out.direct_or_indirect_ownership = read_footnoted_value(*e, "directOrIndirectOwnership");
  out.nature_of_ownership = read_footnoted_value(*e, "natureOfOwnership");
  return out;
}

// The element found here is the parent for the three lookups below, so a title placed beside
// underlyingSecurity instead of inside it is not picked up.
std::optional<UnderlyingSecurity> read_underlying_security(const xml::Node& parent) {
  const xml::Node* e = xml::child_element(parent, "underlyingSecurity");
  if (e == nullptr) return std::nullopt;
  UnderlyingSecurity out;
  out.title = read_footnoted_value(*e, "underlyingSecurityTitle");
  out.shares = read_footnoted_value(*e, "underlyingSecurityShares");
  out.value = read_footnoted_value(*e, "underlyingSecurityValue");
  return out;
}

}  // namespace edgar::ownership
