// Value fields of ownership documents and the small sub-records that the
// non-derivative and derivative tables share.
//
// Nearly every datum of a Form 3, 4 or 5 table sits in a value field: an
// element whose `value` child holds the datum and whose `footnoteId`
// children cite footnotes by their `id` attribute. None of these readers
// fails; a missing element gives an absent record. The string_views point
// into the document and stay valid for the call.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "record/field.h"
#include "xml/node.h"
#include "xml/text.h"

namespace edgar::ownership {

using FootnoteIds = std::vector<std::string_view>;

struct FootnotedValue {
  // The `value` child's text by the typed-value rules; absent without one.
  std::optional<xml::TypedValue> value;
  FootnoteIds footnote_ids;

  static constexpr auto fields() {
    using R = FootnotedValue;
    return std::tuple{
        record::field("value", &R::value),
        record::field("footnoteIds", &R::footnote_ids)
    };
  }
};

// The `transactionCoding` of a holding: a form type, never a code.
struct HoldingCoding {
  std::optional<std::string_view> form_type;
  FootnoteIds footnote_ids;

  static constexpr auto fields() {
    using R = HoldingCoding;
    return std::tuple{
        record::field("formType", &R::form_type),
        record::field("footnoteIds", &R::footnote_ids)
    };
  }
};

// The `transactionCoding` of a transaction.
struct TransactionCoding {
  std::optional<std::string_view> form_type;
  std::optional<std::string_view> transaction_code;
  std::optional<bool> equity_swap_involved;
  FootnoteIds footnote_ids;

  static constexpr auto fields() {
    using R = TransactionCoding;
    return std::tuple{
        record::field("formType", &R::form_type),
        record::field("transactionCode", &R::transaction_code),
        record::field("equitySwapInvolved", &R::equity_swap_involved),
        record::field("footnoteIds", &R::footnote_ids)
    };
  }
};

struct TransactionAmounts {
  std::optional<FootnotedValue> shares;
  std::optional<FootnotedValue> price_per_share;
  std::optional<FootnotedValue> total_value;  // derivative transactions only
  std::optional<FootnotedValue> acquired_disposed_code;

  static constexpr auto fields() {
    using R = TransactionAmounts;
    return std::tuple{
        record::field("shares", &R::shares),
        record::field("pricePerShare", &R::price_per_share),
        record::field("totalValue", &R::total_value),
        record::field("acquiredDisposedCode", &R::acquired_disposed_code)
    };
  }
};

struct PostTransactionAmounts {
  std::optional<FootnotedValue> shares_owned_following_transaction;
  std::optional<FootnotedValue> value_owned_following_transaction;

  static constexpr auto fields() {
    using R = PostTransactionAmounts;
    return std::tuple{
        record::field("sharesOwnedFollowingTransaction", &R::shares_owned_following_transaction),
        record::field("valueOwnedFollowingTransaction", &R::value_owned_following_transaction)
    };
  }
};

struct OwnershipNature {
  std::optional<FootnotedValue> direct_or_indirect_ownership;
  std::optional<FootnotedValue> nature_of_ownership;

  static constexpr auto fields() {
    using R = OwnershipNature;
    return std::tuple{
        record::field("directOrIndirectOwnership", &R::direct_or_indirect_ownership),
        record::field("natureOfOwnership", &R::nature_of_ownership)
    };
  }
};

struct UnderlyingSecurity {
  std::optional<FootnotedValue> title;
  std::optional<FootnotedValue> shares;
  std::optional<FootnotedValue> value;

  static constexpr auto fields() {
    using R = UnderlyingSecurity;
    return std::tuple{
        record::field("title", &R::title),
        record::field("shares", &R::shares),
        record::field("value", &R::value)
    };
  }
};

// The value field named name among parent's children.
std::optional<FootnotedValue> read_footnoted_value(const xml::Node& parent, std::string_view name);
// The `id` attributes of element's direct `footnoteId` children.
FootnoteIds read_footnote_ids(const xml::Node& element);

// Each reads the child of parent that carries the record's element name.
std::optional<HoldingCoding> read_holding_coding(const xml::Node& parent);
std::optional<TransactionCoding> read_transaction_coding(const xml::Node& parent);
// `transactionTotalValue` is read only when with_total_value is set.
std::optional<TransactionAmounts> read_transaction_amounts(const xml::Node& parent, bool with_total_value);
std::optional<PostTransactionAmounts> read_post_transaction_amounts(const xml::Node& parent);
std::optional<OwnershipNature> read_ownership_nature(const xml::Node& parent);
std::optional<UnderlyingSecurity> read_underlying_security(const xml::Node& parent);

}  // namespace edgar::ownership
