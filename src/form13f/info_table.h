// The information table of a Form 13F filing: one record per holding.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "record/field.h"
#include "xml/document.h"
#include "xml/node.h"

namespace edgar::form13f {

struct SharesOrPrintAmount {
  std::int64_t amount = 0;
  std::string_view shares_or_print_type;

  static constexpr auto fields() {
    using R = SharesOrPrintAmount;
    return std::tuple{
        record::field("amount", &R::amount),
        record::field("sharesOrPrintType", &R::shares_or_print_type)
    };
  }
};

struct VotingAuthority {
  std::int32_t sole = 0;
  std::int32_t shared = 0;
  std::int32_t none = 0;

  static constexpr auto fields() {
    using R = VotingAuthority;
    return std::tuple{
        record::field("sole", &R::sole),
        record::field("shared", &R::shared),
        record::field("none", &R::none)
    };
  }
};

struct InfoTableEntry {
  std::string_view name_of_issuer;
  std::string_view title_of_class;
  std::string_view cusip;
  std::optional<std::string_view> figi;
  std::int64_t value = 0;
  SharesOrPrintAmount shares_or_print_amount;
  std::optional<std::string_view> put_call;
  std::string_view investment_discretion;
  std::vector<std::int32_t> other_manager;
  VotingAuthority voting_authority;

  static constexpr auto fields() {
    using R = InfoTableEntry;
    return std::tuple{
        record::field("nameOfIssuer", &R::name_of_issuer),
        record::field("titleOfClass", &R::title_of_class),
        record::field("cusip", &R::cusip),
        record::field("figi", &R::figi),
        record::field("value", &R::value),
        record::field("sharesOrPrintAmount", &R::shares_or_print_amount),
        record::field("putCall", &R::put_call),
        record::field("investmentDiscretion", &R::investment_discretion),
        record::field("otherManager", &R::other_manager),
        record::field("votingAuthority", &R::voting_authority)
    };
  }
};

// Reads the infoTable children of the root as they close and hands each
// holding over as it is read; holdings that lack a required value, or whose
// numbers do not read, are left out. Never fails.
class InfoTableReader : public xml::RootChildReader {
 public:
  void read(const xml::Node& root, const xml::Node& child) final;

 protected:
  ~InfoTableReader() = default;
  virtual void take(InfoTableEntry&& entry) = 0;
};

// The holdings kept in a list.
class InfoTableCollector final : public InfoTableReader {
 public:
  std::vector<InfoTableEntry> entries;

 private:
  void take(InfoTableEntry&& entry) override { entries.push_back(std::move(entry)); }
};

// The same over a whole tree.
std::vector<InfoTableEntry> read_info_table(const xml::Node& root);

// One holding, or nothing when it is incomplete.
std::optional<InfoTableEntry> read_info_table_entry(const xml::Node& info_table);

}  // namespace edgar::form13f
