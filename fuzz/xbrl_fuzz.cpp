// libFuzzer harness: any text, parsed and read as an XBRL instance. Run with
// ASan/UBSan: facts keep views into the document and pointers into the
// unit and context tables, which must all stay valid until conversion.
// The instance read one child of the root at a time (its nodes released as
// it goes) must equal the one read from the whole tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

void check(bool ok) {
  if (!ok) std::abort();
}

bool same(const edgar::xbrl::Fact& a, const edgar::xbrl::Fact& b) {
  const edgar::xbrl::FactContext& x = *a.context;
  const edgar::xbrl::FactContext& y = *b.context;
  if (x.entity != y.entity || x.period.instant != y.period.instant || x.period.start_date != y.period.start_date ||
      x.period.end_date != y.period.end_date || x.segments.size() != y.segments.size()) {
    return false;
  }
  for (std::size_t i = 0; i < x.segments.size(); ++i) {
    if (x.segments[i].dimension != y.segments[i].dimension || x.segments[i].member != y.segments[i].member) return false;
  }
  return a.concept_name == b.concept_name && a.value.text == b.value.text && a.value.kind == b.value.kind &&
         a.decimals == b.decimals && a.unit == b.unit;
}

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

  edgar::xbrl::XbrlReader reader;
  edgar::xml::ParseResult streamed = edgar::xml::parse_document(text, reader);
  check(streamed.ok);
  edgar::xbrl::XbrlInstance again = reader.finish();
  check(again.facts.size() == instance.facts.size());
  for (std::size_t i = 0; i < again.facts.size(); ++i) check(same(again.facts[i], instance.facts[i]));
  return 0;
}
