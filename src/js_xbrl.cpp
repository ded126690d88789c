// parseXbrl: { facts: [...] }. Every fact gets its own context object, even
// when many facts share one context. Facts are written as they are read
// while their contexts and units are known already (contexts and units come
// first in EDGAR instances); from the first one that must wait for a later
// context or unit on, facts are kept and written once all is read.
#include <utility>

#include "bindings.h"
#include "heap_room.h"
#include "record/size.h"
#include "xbrl/instance.h"

namespace edgar::js {
namespace {

// Every fact carries its own copy of its context, so a small instance whose
// many facts share a context with many members (or a huge identifier) asks
// for a result far larger than itself, enough to exhaust the JavaScript heap,
// which aborts the whole process (or the worker). Such a result is refused
// before it is all built: beyond fixed counts, and beyond what was left of
// the calling thread's heap when the building began.
class ResultLimit {
 public:
  explicit ResultLimit(napi_env env) : env_(env) {}

  // total: the whole result so far; built: the part of it already made.
  bool allows(const record::ResultSize& total, const record::ResultSize& built) {
    if (total.values > kMaxValues || total.text_bytes > kMaxTextBytes) return false;
    std::size_t heap = heap_of(total);
    if (heap <= kUnasked) return true;
    if (!asked_) {
      room_ = heap_room(env_);
      // What is built already takes some of the heap the host reports used.
      if (room_) *room_ += heap_of(built);
      asked_ = true;
    }
    return !room_ || heap <= *room_;
  }

  // Measured, the result takes up to about 26 bytes of heap per value
  // (short texts are shared by all their copies), counted as 32, and a
  // long text its UTF-8 size, twice that at worst (ASCII in a UTF-16
  // string). The host is asked only about results that could matter.
  static std::size_t heap_of(const record::ResultSize& s) { return s.values * kHeapPerValue + s.text_bytes * 2; }

 private:
  static constexpr std::size_t kMaxValues = std::size_t{1} << 25;
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 30;
  static constexpr std::size_t kHeapPerValue = 32;
  // Results below this are built without asking the host about its heap.
  // Facts are built while they are read, so the host is asked early, before
  // much of the result takes room in the heap.
  static constexpr std::size_t kUnasked = std::size_t{1} << 22;

  napi_env env_;
  bool asked_ = false;
  std::optional<std::size_t> room_;
};

constexpr const char* kTooLarge =
    "the facts of this instance, each with its own copy of its context, are too large for one result";

}  // namespace

// The reader that appends facts to the converter's list as it is handed
// them, counting the result's size as it goes.
class XbrlBinding::FactWriter final : public xbrl::XbrlReader {
 public:
  FactWriter(Converter& js, bool hands_on) : XbrlReader(hands_on), js_(js), limit_(js.env()) {}

  // The facts kept for the end, joined and counted; false when the whole
  // result is too large.
  bool fits(const std::vector<xbrl::Fact>& kept) {
    for (const xbrl::Fact& f : kept) {
      if (refused_) break;
      record::add_size(size_, f);
      refused_ = !limit_.allows(size_, written_);
    }
    return !refused_;
  }

 private:
  // Facts are written as they come up to this much of the result's heap;
  // the rest are kept and counted first, so that a result that turns out
  // too large has not been built beyond it.
  static constexpr std::size_t kMostWritten = std::size_t{1} << 26;

  bool take(const xbrl::Fact& fact) override {
    record::ResultSize size = size_;
    record::add_size(size, fact);
    if (!limit_.allows(size, size_)) {
      refused_ = true;
      return false;
    }
    if (ResultLimit::heap_of(size) > kMostWritten) return false;
    js_.append(fact);
    size_ = written_ = size;
    return true;
  }

  Converter& js_;
  ResultLimit limit_;
  record::ResultSize size_;
  record::ResultSize written_;  // of the facts appended
  bool refused_ = false;
};

XbrlBinding::XbrlBinding() = default;
XbrlBinding::~XbrlBinding() = default;

const DecoderSource& xbrl_decoder() { return decoder_source<xbrl::Fact>(); }

xml::RootChildReader& XbrlBinding::child_reader(Converter& js) {
  converter_ = &js;
  if (!reader_) reader_ = std::make_unique<FactWriter>(js, true);
  return *reader_;
}

// Facts joined before their context or unit was defined again are read
// anew, all kept to the end.
bool XbrlBinding::read_again() {
  if (!reader_->redefined()) return false;
  converter_->drop_appended();
  reader_ = std::make_unique<FactWriter>(*converter_, false);
  return true;
}

xml::Outcome<napi_value> XbrlBinding::convert(Converter& js) {
  xbrl::XbrlInstance instance = reader_->finish();
  if (!reader_->fits(instance.facts)) return xml::ReaderFailure{kTooLarge};
  for (const xbrl::Fact& f : instance.facts) js.append(f);
  return js.object("facts", js.appended<xbrl::Fact>());
}

}  // namespace edgar::js
