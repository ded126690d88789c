// libFuzzer harness: any text, parsed and read as an XBRL instance. Run with
// ASan/UBSan: facts keep views into the document and pointers into the
// unit and context tables, which must all stay valid until conversion.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "xbrl/instance.h"
#include "xml/document.h"

namespace {

std::size_t touch(std::string_view s) {
  std::size_t sum = s.size();
  for (char c : s) sum += static_cast<unsigned char>(c);
  return sum;
}

std::size_t touch(const std::optional<std::string_view>& s) { return s ? touch(*s) : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  edgar::xml::ParseResult parsed = edgar::xml::parse_document(text);
  if (!parsed.ok) return 0;
  // Moved once, as a caller would, to check that the facts' pointers survive.
  edgar::xbrl::XbrlInstance read = edgar::xbrl::read_xbrl_instance(parsed.document.root());
  edgar::xbrl::XbrlInstance instance = std::move(read);
  volatile std::size_t sink = 0;
  for (const edgar::xbrl::Fact& f : instance.facts) {
    const edgar::xbrl::FactContext& c = *f.context;
    sink = sink + touch(c.entity) + touch(c.period.instant) + touch(c.period.start_date) + touch(c.period.end_date);
    for (const auto& m : c.segments) sink = sink + touch(m.dimension) + touch(m.member);
    sink = sink + touch(f.concept_name) + touch(f.value.text) + touch(f.decimals) + touch(f.unit);
  }
  (void)sink;
  return 0;
}
