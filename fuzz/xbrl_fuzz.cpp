// libFuzzer harness: any text, parsed and read as an XBRL instance, by the
// facts reader and by the whole-instance reader. Run with ASan/UBSan: facts
// keep views into the document and pointers into the unit and context
// tables, and the whole-instance records keep copies of texts whose nodes
// are already released, which must all stay valid until conversion. The
// facts read one child of the root at a time must equal those read from the
// whole tree, and both readers must read the same on small windows, where
// each child's text is gone once it is read, also when the facts are handed
// on as they are read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "xbrl/instance.h"
#include "xbrl/instance_reader.h"
#include "xml/document.h"
#include "xml/window.h"

namespace {

std::size_t touch(std::string_view s) {
  std::size_t sum = s.size();
  for (char c : s) sum += static_cast<unsigned char>(c);
  return sum;
}

std::size_t touch(const std::optional<std::string_view>& s) { return s ? touch(*s) : 0; }
std::size_t touch(const std::vector<std::string_view>& list) {
  std::size_t sum = list.size();
  for (std::string_view s : list) sum += touch(s);
  return sum;
}
std::size_t touch(const std::optional<std::vector<std::string_view>>& list) { return list ? touch(*list) : 0; }

// Every text of the whole-instance record, and every tuple index in range.
std::size_t touch(const edgar::xbrl::InstanceRecord& r) {
  std::size_t sum = touch(r.schema_refs);
  const edgar::xbrl::DeiSummary& d = r.dei;
  sum += touch(d.entity_name) + touch(d.cik) + touch(d.document_type) + touch(d.period_end_date) +
         touch(d.fiscal_year_focus) + touch(d.fiscal_period_focus);
  for (const auto& c : r.contexts) {
    sum += touch(c.id) + touch(c.entity.scheme) + touch(c.entity.identifier) + touch(c.period.instant) +
           touch(c.period.start_date) + touch(c.period.end_date);
    for (const auto& m : c.dimensions) sum += touch(m.kind) + touch(m.container) + touch(m.dimension) + touch(m.dimension_ns) + touch(m.member) + touch(m.member_ns);
  }
  for (const auto& u : r.units) sum += touch(u.id) + touch(u.measures) + touch(u.numerator) + touch(u.denominator);
  auto in_range = [&](const std::optional<std::int32_t>& tuple) {
    if (tuple && (*tuple < 0 || static_cast<std::size_t>(*tuple) >= r.tuples.size())) __builtin_trap();
  };
  for (const auto& f : r.facts) {
    sum += touch(f.concept_name) + touch(f.prefix) + touch(f.ns) + touch(f.context_ref) + touch(f.unit_ref) +
           touch(f.decimals) + touch(f.precision) + touch(f.id) + touch(f.text) + touch(f.value.text);
    in_range(f.tuple);
  }
  for (const auto& t : r.tuples) {
    sum += touch(t.concept_name) + touch(t.prefix) + touch(t.ns) + touch(t.id);
    in_range(t.parent);
  }
  for (const auto& n : r.footnotes) sum += touch(n.id) + touch(n.label) + touch(n.role) + touch(n.lang) + touch(n.text) + touch(n.fact_ids);
  return sum;
}

void check(bool ok) {
  if (!ok) std::abort();
}

// Whole-instance records equal field by field, through their field tables.
template <class T>
bool equal(const T& a, const T& b);
template <class T>
bool equal(const std::optional<T>& a, const std::optional<T>& b);
template <class T>
bool equal(const std::vector<T>& a, const std::vector<T>& b);
template <edgar::record::Record T>
bool equal(const T& a, const T& b);

template <class T>
bool equal(const T& a, const T& b) {
  return a == b;
}
bool equal(const edgar::xml::TypedValue& a, const edgar::xml::TypedValue& b) {
  return a.kind == b.kind && a.boolean == b.boolean && a.integer == b.integer && a.text == b.text &&
         (a.number == b.number || (a.number != a.number && b.number != b.number));
}
template <class T>
bool equal(const std::optional<T>& a, const std::optional<T>& b) {
  return a.has_value() == b.has_value() && (!a || equal(*a, *b));
}
template <class T>
bool equal(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!equal(a[i], b[i])) return false;
  }
  return true;
}
template <edgar::record::Record T>
bool equal(const T& a, const T& b) {
  return std::apply([&](const auto&... f) { return (equal(a.*f.member, b.*f.member) && ...); }, T::fields());
}

// The whole-instance record, or its failure's message.
struct InstanceOutcome {
  std::optional<edgar::xbrl::InstanceRecord> record;
  std::string failure;
};

InstanceOutcome read_instance(edgar::xbrl::InstanceCollector& reader) {
  auto read = reader.finish();
  if (!read.ok()) return {std::nullopt, read.failure().message};
  return {std::move(read.value()), {}};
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

// Takes each fact the reader hands on, with copies of the texts that live
// only until take returns.
class HandedFacts final : public edgar::xbrl::XbrlReader {
 public:
  HandedFacts() : XbrlReader(true) {}
  std::vector<edgar::xbrl::Fact> facts;

 private:
  bool take(const edgar::xbrl::Fact& fact) override {
    edgar::xbrl::Fact f = fact;
    f.concept_name = own(f.concept_name);
    f.value.text = own(f.value.text);
    if (f.decimals) f.decimals = own(*f.decimals);
    facts.push_back(f);
    return true;
  }
  std::string_view own(std::string_view s) { return texts_.emplace_back(s); }
  std::deque<std::string> texts_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  volatile std::size_t sink = 0;
  // Small windows, their sizes taken from the input's last bytes.
  const std::size_t piece = 1 + (size > 0 ? data[size - 1] % 40 : 0);
  const std::size_t window = 16 + (size > 1 ? data[size - 2] % 64 : 0);
  {
    edgar::xbrl::InstanceCollector reader;
    edgar::xml::ParseResult streamed = edgar::xml::parse_document(text, reader);
    edgar::xbrl::InstanceCollector windowed_reader;
    edgar::xml::StringSource source(text, piece);
    edgar::xml::ParseResult windowed = edgar::xml::parse_document(source, windowed_reader, window);
    check(windowed.ok == streamed.ok && windowed.error == streamed.error);
    if (streamed.ok) {
      InstanceOutcome whole = read_instance(reader), kept = read_instance(windowed_reader);
      check(whole.failure == kept.failure && whole.record.has_value() == kept.record.has_value());
      if (whole.record) {
        check(equal(*whole.record, *kept.record));
        sink = sink + touch(*kept.record);
      }
    }
  }
  edgar::xml::ParseResult parsed = edgar::xml::parse_document(text);
  if (!parsed.ok) return 0;
  // Moved once, as a caller would, to check that the facts' pointers survive.
  edgar::xbrl::XbrlInstance read = edgar::xbrl::read_xbrl_instance(parsed.document.root());
  edgar::xbrl::XbrlInstance instance = std::move(read);
  for (const edgar::xbrl::Fact& f : instance.facts) {
    const edgar::xbrl::FactContext& c = *f.context;
    sink = sink + touch(c.entity) + touch(c.period.instant) + touch(c.period.start_date) + touch(c.period.end_date);
    for (const auto& m : c.segments) sink = sink + touch(m.dimension) + touch(m.member);
    sink = sink + touch(f.concept_name) + touch(f.value.text) + touch(f.decimals) + touch(f.unit);
  }
  (void)sink;

  edgar::xbrl::XbrlCollector reader;
  edgar::xml::ParseResult streamed = edgar::xml::parse_document(text, reader);
  check(streamed.ok);
  edgar::xbrl::XbrlInstance again = reader.finish();
  check(again.facts.size() == instance.facts.size());
  for (std::size_t i = 0; i < again.facts.size(); ++i) check(same(again.facts[i], instance.facts[i]));

  // Read on small windows, the text of each child gone once it is read:
  // what the facts keep must be their own.
  edgar::xbrl::XbrlCollector windowed;
  edgar::xml::StringSource source(text, piece);
  check(edgar::xml::parse_document(source, windowed, window).ok);
  edgar::xbrl::XbrlInstance kept = windowed.finish();
  check(kept.facts.size() == instance.facts.size());
  for (std::size_t i = 0; i < kept.facts.size(); ++i) check(same(kept.facts[i], instance.facts[i]));

  // Facts handed on as they are read on small windows, then those kept to
  // the end: the same facts, unless a context or unit was defined again
  // after some were handed on.
  HandedFacts handing;
  edgar::xml::StringSource handed_source(text, piece);
  check(edgar::xml::parse_document(handed_source, handing, window).ok);
  edgar::xbrl::XbrlInstance rest = handing.finish();
  if (!handing.redefined()) {
    handing.facts.insert(handing.facts.end(), rest.facts.begin(), rest.facts.end());
    check(handing.facts.size() == instance.facts.size());
    for (std::size_t i = 0; i < handing.facts.size(); ++i) check(same(handing.facts[i], instance.facts[i]));
  }
  return 0;
}
