// libFuzzer harness: any text, parsed and read as an ownership document.
// Run with ASan/UBSan to catch out-of-bounds reads and dangling views in
// the records, which keep string_views into the document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ownership/ownership_document.h"
#include "xml/document.h"

namespace {

// Touches every view a record holds so that the sanitizers check it.
std::size_t touch(std::string_view s) {
  // Reads each byte: the size alone would not go through the pointer, and a dangling view would
  // pass unseen.
  std::size_t sum = 0;
  for (char c : s) sum += static_cast<unsigned char>(c);
  return sum;
}

std::size_t touch(const edgar::ownership::FootnotedValue& v) {
  std::size_t sum = v.footnote_ids.size();
  for (std::string_view id : v.footnote_ids) sum += touch(id);
  if (v.value) sum += touch(v.value->text);
  return sum;
}

template <class T>
std::size_t touch(const std::optional<T>& v) {
  // touch(*v) finds the overloads declared above this template, so one for a new type has to come
  // before it.
  return v ? touch(*v) : 0;
}

std::size_t touch_table(const edgar::ownership::NonDerivativeTable& t) {
  std::size_t sum = 0;
  for (const auto& e : t.transactions) {
    sum += touch(e.security_title) + touch(e.transaction_date) + touch(e.deemed_execution_date);
    // The amounts and the coding may be absent, so each is tested before its fields are read.
    if (e.transaction_amounts) sum += touch(e.transaction_amounts->shares) + touch(e.transaction_amounts->total_value);
    if (e.transaction_coding) sum += touch(e.transaction_coding->transaction_code);
  }
  for (const auto& e : t.holdings) sum += touch(e.security_title);
  return sum;
}

std::size_t touch_table(const edgar::ownership::DerivativeTable& t) {
  std::size_t sum = 0;
  for (const auto& e : t.transactions) {
    sum += touch(e.security_title) + touch(e.exercise_date);
    if (e.underlying_security) sum += touch(e.underlying_security->title) + touch(e.underlying_security->value);
    if (e.transaction_amounts) sum += touch(e.transaction_amounts->total_value);
  }
  for (const auto& e : t.holdings) {
    sum += touch(e.conversion_or_exercise_price);
    if (e.transaction_coding) sum += touch(e.transaction_coding->form_type);
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Declared before the parse result and the record, and so destroyed after them: the record's
  // views need the text and the nodes for as long as they are read.
  std::string text(reinterpret_cast<const char*>(data), size);
  edgar::xml::ParseResult parsed = edgar::xml::parse_document(text);
  if (!parsed.ok) return 0;
  auto doc = edgar::ownership::read_ownership_document(parsed.document.root());
  // Text that is not XML, or that the ownership reader refuses, ends the run normally; there is no
  // record to touch.
  if (!doc.ok()) return 0;
  const auto& d = doc.value();
  // volatile makes each store to sink happen, so the compiler cannot drop the reads as unused. The
  // total itself means nothing and may wrap, which is defined for std::size_t.
  volatile std::size_t sink = touch(d.document_type) + touch(d.issuer.cik) + touch(d.remarks);
  for (const auto& o : d.reporting_owners) sink = sink + touch(o.id.cik) + touch(o.id.name);
  for (const auto& f : d.footnotes) sink = sink + touch(f.id) + touch(f.note);
  for (const auto& s : d.owner_signatures) sink = sink + touch(s.name) + touch(s.date);
  // Either table may be missing. The table's type picks the touch_table overload.
  if (d.non_derivative_table) sink = sink + touch_table(*d.non_derivative_table);
  if (d.derivative_table) sink = sink + touch_table(*d.derivative_table);
  (void)sink;
  return 0;
}
