/*
 * Turns infoTable elements into holdings, either one at a time through InfoTableReader or all at
 * once by running the same reader over a finished tree. Both paths use read_info_table_entry,
 * which gives up at the first required value it cannot read, so a holding is kept whole or
 * dropped.
 */
#include "form13f/info_table.h"

#include "record/required_field.h"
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
    // For "1, 2,x" the pieces are "1", " 2" and "x": trimming lets the second read as 2, the third
    // is dropped, and 1 and 2 are appended. The last piece has no comma after it and runs to the
    // end.
    std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (auto n = xml::read_i32(xml::trim_text(piece))) out.push_back(*n);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace

std::optional<InfoTableEntry> read_info_table_entry(const xml::Node& e) {
  using namespace record;
  InfoTableEntry r;
  // A true operand means failure here, so the chain stops at the first missing value.
  if (required_text(e, "nameOfIssuer", r.name_of_issuer) || required_text(e, "titleOfClass", r.title_of_class) ||
      required_text(e, "cusip", r.cusip)) {
    return std::nullopt;
  }
  r.figi = xml::child_text(e, "figi");
  if (required_i64(e, "value", r.value)) return std::nullopt;

  const xml::Node* shares = nullptr;
  // The short circuit of || guards *shares: it is dereferenced only when the element was found.
  if (required_element(e, "shrsOrPrnAmt", shares) || required_i64(*shares, "sshPrnamt", r.shares_or_print_amount.amount) ||
      required_text(*shares, "sshPrnamtType", r.shares_or_print_amount.shares_or_print_type)) {
    return std::nullopt;
  }

  r.put_call = xml::child_text(e, "putCall");
  if (required_text(e, "investmentDiscretion", r.investment_discretion)) return std::nullopt;

  // Numbers from repeated otherManager elements gather in one list, with duplicates kept.
  for (const xml::Node& m : xml::child_elements(e, "otherManager")) {
    if (xml::Text mt = xml::element_text(m)) append_managers(*mt, r.other_manager);
  }

  const xml::Node* voting = nullptr;
  VotingAuthority& v = r.voting_authority;
  if (required_element(e, "votingAuthority", voting) || required_i32(*voting, "Sole", v.sole) ||
      required_i32(*voting, "Shared", v.shared) || required_i32(*voting, "None", v.none)) {
    return std::nullopt;
  }
  return r;
}

void InfoTableReader::read(const xml::Node&, const xml::Node& child) {
  if (!xml::is_element_named(child, "infoTable")) return;
  if (auto r = read_info_table_entry(child)) take(std::move(*r));
}

std::vector<InfoTableEntry> read_info_table(const xml::Node& root) {
  InfoTableCollector reader;
  for (const xml::Node& e : xml::children(root)) reader.read(root, e);
  // A member is not moved implicitly on return; without std::move the whole list would be copied.
  return std::move(reader.entries);
}

}  // namespace edgar::form13f
