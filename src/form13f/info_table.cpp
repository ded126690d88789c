#include "form13f/info_table.h"

#include "xml/lookup.h"
#include "xml/text.h"

namespace edgar::form13f {
namespace {

// otherManager holds one manager number or a comma-separated list of them;
// pieces that are not numbers are dropped.
void append_managers(std::string_view text, std::vector<std::int32_t>& out) {
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (auto n = xml::read_i32(xml::trim_text(piece))) out.push_back(*n);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace

std::optional<InfoTableEntry> read_info_table_entry(const xml::Node& e) {
  using namespace xml;
  InfoTableEntry r;
  Text t;
  if (!(t = child_text(e, "nameOfIssuer"))) return std::nullopt;
  r.name_of_issuer = *t;
  if (!(t = child_text(e, "titleOfClass"))) return std::nullopt;
  r.title_of_class = *t;
  if (!(t = child_text(e, "cusip"))) return std::nullopt;
  r.cusip = *t;
  r.figi = child_text(e, "figi");
  auto value = child_i64(e, "value");
  if (!value) return std::nullopt;
  r.value = *value;

  const Node* shares = child_element(e, "shrsOrPrnAmt");
  if (shares == nullptr) return std::nullopt;
  auto amount = child_i64(*shares, "sshPrnamt");
  if (!amount) return std::nullopt;
  r.shares_or_print_amount.amount = *amount;
  if (!(t = child_text(*shares, "sshPrnamtType"))) return std::nullopt;
  r.shares_or_print_amount.shares_or_print_type = *t;

  r.put_call = child_text(e, "putCall");
  if (!(t = child_text(e, "investmentDiscretion"))) return std::nullopt;
  r.investment_discretion = *t;

  for (const Node& m : child_elements(e, "otherManager")) {
    if (Text mt = element_text(m)) append_managers(*mt, r.other_manager);
  }

  const Node* voting = child_element(e, "votingAuthority");
  if (voting == nullptr) return std::nullopt;
  auto sole = child_i32(*voting, "Sole");
  auto shared = child_i32(*voting, "Shared");
  auto none = child_i32(*voting, "None");
  if (!sole || !shared || !none) return std::nullopt;
  r.voting_authority = VotingAuthority{*sole, *shared, *none};
  return r;
}

void InfoTableReader::read(const xml::Node&, const xml::Node& child) {
  if (!xml::is_element_named(child, "infoTable")) return;
  if (auto r = read_info_table_entry(child)) entries.push_back(std::move(*r));
}

std::vector<InfoTableEntry> read_info_table(const xml::Node& root) {
  InfoTableReader reader;
  for (const xml::Node& e : xml::children(root)) reader.read(root, e);
  return std::move(reader.entries);
}

}  // namespace edgar::form13f
