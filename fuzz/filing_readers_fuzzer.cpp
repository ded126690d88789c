// libFuzzer harness over the filing readers: every document the XML reader
// accepts goes through each reader that exists in the tree, whatever its
// root element, so each reader also meets the shapes of the others. A reader
// is found by its header with __has_include, so this file builds whichever
// readers have landed. To add one: include its header under a
// __has_include guard and call its entry point in run_readers. The
// ownership and XBRL readers also have harnesses of their own
// (ownership_fuzz.cpp, xbrl_fuzz.cpp) that touch every view of the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "xml/document.h"
#include "xml/lookup.h"
#include "xml/text.h"

#if __has_include("form13f/info_table.h")
#include "form13f/info_table.h"
#define HAVE_INFO_TABLE 1
#endif
#if __has_include("form13f/submission.h")
#include "form13f/submission.h"
#define HAVE_FORM13F 1
#endif
#if __has_include("ownership/ownership_document.h")
#include "ownership/ownership_document.h"
#define HAVE_OWNERSHIP 1
#endif
#if __has_include("xbrl/instance.h")
#include "xbrl/instance.h"
#define HAVE_XBRL 1
#endif

namespace {

// Keeps results alive so that the optimiser cannot drop the reads.
volatile std::size_t sink = 0;

void run_readers(const edgar::xml::Node& root) {
#ifdef HAVE_INFO_TABLE
  for (const auto& e : edgar::form13f::read_info_table(root)) sink = sink + e.name_of_issuer.size() + e.other_manager.size();
#endif
#ifdef HAVE_FORM13F
  {
    auto r = edgar::form13f::read_form13f_submission(root);
    sink = sink + r.ok();
  }
#endif
#ifdef HAVE_OWNERSHIP
  {
    auto r = edgar::ownership::read_ownership_document(root);
    sink = sink + r.ok();
  }
#endif
#ifdef HAVE_XBRL
  sink = sink + edgar::xbrl::read_xbrl_instance(root).facts.size();
#endif
  // The shared lookups and conversions on every child of the root.
  for (const edgar::xml::Node& c : edgar::xml::children(root)) {
    if (!c.is_element()) continue;
    edgar::xml::Text t = edgar::xml::element_text(c);
    if (t) {
      sink = sink + edgar::xml::trim_text(*t).size() + edgar::xml::read_i64(*t).has_value() +
             edgar::xml::read_bool(*t).has_value() + edgar::xml::read_double(*t).has_value();
    }
  }
}

#ifdef HAVE_INFO_TABLE
bool same(const edgar::form13f::InfoTableEntry& a, const edgar::form13f::InfoTableEntry& b) {
  return a.name_of_issuer == b.name_of_issuer && a.title_of_class == b.title_of_class && a.cusip == b.cusip &&
         a.figi == b.figi && a.value == b.value && a.shares_or_print_amount.amount == b.shares_or_print_amount.amount &&
         a.shares_or_print_amount.shares_or_print_type == b.shares_or_print_amount.shares_or_print_type &&
         a.put_call == b.put_call && a.investment_discretion == b.investment_discretion &&
         a.other_manager == b.other_manager && a.voting_authority.sole == b.voting_authority.sole &&
         a.voting_authority.shared == b.voting_authority.shared && a.voting_authority.none == b.voting_authority.none;
}

// The holdings read one child of the root at a time, their nodes released
// as they go, equal those read from the whole tree.
void check_streamed_table(std::string_view text, const edgar::xml::Node& root) {
  std::vector<edgar::form13f::InfoTableEntry> whole = edgar::form13f::read_info_table(root);
  edgar::form13f::InfoTableCollector reader;
  edgar::xml::ParseResult streamed = edgar::xml::parse_document(text, reader);
  if (!streamed.ok || reader.entries.size() != whole.size()) std::abort();
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (!same(reader.entries[i], whole[i])) std::abort();
  }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  edgar::xml::ParseResult r = edgar::xml::parse_document(text);
  if (r.ok) {
    run_readers(r.document.root());
#ifdef HAVE_INFO_TABLE
    check_streamed_table(text, r.document.root());
#endif
  }
  return 0;
}
