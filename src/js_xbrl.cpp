// parseXbrl: reads the instance into plain records, then builds
// { facts: [...] }. Every fact gets its own context object, even when many
// facts share one context.
#include <utility>

#include "bindings.h"
#include "record/size.h"
#include "xbrl/instance.h"

namespace edgar::js {
namespace {

struct XbrlResult {
  std::vector<xbrl::Fact> facts;

  static constexpr auto fields() { return std::tuple{record::field("facts", &XbrlResult::facts)}; }
};

// Every fact carries its own copy of its context, so a small instance whose
// many facts share a context with many members (or a huge identifier) asks
// for a result far larger than itself, enough to exhaust the JavaScript heap,
// which aborts the whole process. Such a result is refused before any of it
// is built.
constexpr std::size_t kMaxResultValues = std::size_t{1} << 25;
constexpr std::size_t kMaxResultTextBytes = std::size_t{1} << 30;

bool result_fits(const std::vector<xbrl::Fact>& facts) {
  record::ResultSize size;
  for (const xbrl::Fact& f : facts) {
    record::add_size(size, f);
    if (size.values > kMaxResultValues || size.text_bytes > kMaxResultTextBytes) return false;
  }
  return true;
}

}  // namespace

const DecoderSource& xbrl_decoder() { return decoder_source<XbrlResult>(); }

xml::Outcome<napi_value> XbrlBinding::convert(Converter& js) {
  xbrl::XbrlInstance instance = reader.finish();
  if (!result_fits(instance.facts)) {
    return xml::ReaderFailure{"the facts of this instance, each with its own copy of its context, are too large for one result"};
  }
  return js.build(XbrlResult{std::move(instance.facts)});
}

}  // namespace edgar::js
