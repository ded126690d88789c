// parseXbrl: reads the instance into plain records, then builds
// { facts: [...] }. Every fact gets its own context object, even when many
// facts share one context.
#include <utility>

#include "bindings.h"
#include "heap_room.h"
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
// which aborts the whole process (or the worker). Such a result is refused
// before any of it is built: beyond fixed counts, and beyond what is left of
// the calling thread's heap.
class ResultLimit {
 public:
  explicit ResultLimit(napi_env env) : env_(env) {}

  bool allows(std::size_t values, std::size_t bytes) {
    if (values > kMaxValues || bytes > kMaxTextBytes) return false;
    // Measured, the result takes up to about 26 bytes of heap per value
    // (short texts are shared by all their copies), counted as 32, and a
    // long text its UTF-8 size, twice that at worst (ASCII in a UTF-16
    // string). The host is asked only about results that could matter.
    std::size_t heap = values * kHeapPerValue + bytes * 2;
    if (heap <= kUnasked) return true;
    if (!asked_) {
      room_ = heap_room(env_);
      asked_ = true;
    }
    return !room_ || heap <= *room_;
  }

 private:
  static constexpr std::size_t kMaxValues = std::size_t{1} << 25;
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 30;
  static constexpr std::size_t kHeapPerValue = 32;
  // Results below this are built without asking the host about its heap.
  static constexpr std::size_t kUnasked = std::size_t{1} << 26;

  napi_env env_;
  bool asked_ = false;
  std::optional<std::size_t> room_;
};

bool result_fits(const std::vector<xbrl::Fact>& facts, ResultLimit& limit) {
  record::ResultSize size;
  for (const xbrl::Fact& f : facts) {
    record::add_size(size, f);
    if (!limit.allows(size.values, size.text_bytes)) return false;
  }
  return true;
}

}  // namespace

const DecoderSource& xbrl_decoder() { return decoder_source<XbrlResult>(); }

xml::Outcome<napi_value> XbrlBinding::convert(Converter& js) {
  xbrl::XbrlInstance instance = reader.finish();
  ResultLimit limit(js.env());
  if (!result_fits(instance.facts, limit)) {
    return xml::ReaderFailure{"the facts of this instance, each with its own copy of its context, are too large for one result"};
  }
  return js.build(XbrlResult{std::move(instance.facts)});
}

}  // namespace edgar::js
