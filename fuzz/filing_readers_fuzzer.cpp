// libFuzzer harness over the filing readers: every document the XML reader
// accepts goes through each reader that exists in the tree. A reader is
// found by its header with __has_include, so this file builds whichever
// readers have landed. To add one: include its header under a
// __has_include guard and call its entry point in run_readers (readers that
// need a Node-API environment are left out; fuzz their plain C++ parts).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/document.h"
#include "xml/lookup.h"
#include "xml/text.h"

#if __has_include("form13f/info_table.h")
#include "form13f/info_table.h"
#define HAVE_INFO_TABLE 1
#endif

namespace {

// Keeps results alive so that the optimiser cannot drop the reads.
volatile std::size_t sink = 0;

void run_readers(const edgar::xml::Node& root) {
#ifdef HAVE_INFO_TABLE
  for (const auto& e : edgar::form13f::read_info_table(root)) sink = sink + e.name_of_issuer.size() + e.other_manager.size();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  edgar::xml::ParseResult r = edgar::xml::parse_document(text);
  if (r.ok) run_readers(r.document.root());
  return 0;
}
