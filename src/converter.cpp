#include "converter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "environment.h"
#include "string_cache.h"

namespace edgar::js {
namespace {

// The first short strings of a call are made without the table: a small
// result dies young, so sharing its strings saves little, while the table's
// slots, pushed out of the caches by the allocations since the last call,
// cost a miss each.
constexpr std::uint32_t kUnsharedStrings = 256;
// Sharing pauses for kPausedStrings short strings after a window of
// kShareWindow lookups that found fewer than one in sixteen (a list of
// distinct names, where every lookup is a miss), then tries again.
constexpr std::uint32_t kShareWindow = 512;
constexpr std::uint32_t kPausedStrings = 8192;
// V8 refuses to create a string from more UTF-8 bytes than its longest
// string has characters, though the text may well fit as Latin-1 or UTF-16.
constexpr std::size_t kMaxUtf8Bytes = 0x1fffffe8;
// Unique texts of at most this many bytes are pooled: V8 copies a substring
// that short, while a longer one would be a slice that keeps the whole pool
// alive.
constexpr std::size_t kPooledBytes = 12;
// Beyond this many bytes in the pool of one tape, texts are made one by one.
constexpr std::size_t kMostPooled = std::size_t{1} << 20;
// JSON texts of at least this many bytes become Buffers without a copy.
constexpr std::size_t kHandedOverBytes = std::size_t{1} << 20;

// True when every byte is below 0x80: such UTF-8 is also Latin-1, and V8
// takes one-byte text without decoding it.
bool is_ascii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  std::uint64_t any = 0;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    any |= w;
  }
  for (; n > 0; ++p, --n) any |= static_cast<unsigned char>(*p);
  return (any & 0x8080808080808080ull) == 0;
}

// The code points of well-formed UTF-8 (the XML reader's texts are), one at
// a time; a malformed byte reads as U+FFFD.
char32_t next_code_point(const unsigned char*& p, const unsigned char* end) {
  unsigned char b = *p++;
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
  if (extra < 0 || end - p < extra) return 0xfffd;
  char32_t c = b & (0x3f >> extra);
  for (int i = 0; i < extra; ++i) {
    if ((p[i] & 0xc0) != 0x80) return 0xfffd;
    c = (c << 6) | (p[i] & 0x3f);
  }
  p += extra;
  return c;
}

// A text too long for V8's UTF-8 creation, as Latin-1 when every character
// is below U+0100, otherwise as UTF-16.
napi_status create_long_string(napi_env env, std::string_view text, napi_value* out) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = begin + text.size();
  bool latin1 = true;
  std::size_t units = 0;
  for (const unsigned char* p = begin; p < end;) {
    char32_t c = next_code_point(p, end);
    latin1 = latin1 && c < 0x100;
    units += c >= 0x10000 ? 2 : 1;
  }
  if (latin1) {
    std::string bytes;
    bytes.reserve(units);
    for (const unsigned char* p = begin; p < end;) bytes += static_cast<char>(next_code_point(p, end));
    return napi_create_string_latin1(env, bytes.data(), bytes.size(), out);
  }
  std::u16string utf16;
  utf16.reserve(units);
  for (const unsigned char* p = begin; p < end;) {
    char32_t c = next_code_point(p, end);
    if (c >= 0x10000) {
      utf16 += static_cast<char16_t>(0xd800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xdc00 + ((c - 0x10000) & 0x3ff));
    } else {
      utf16 += static_cast<char16_t>(c);
    }
  }
  return napi_create_string_utf16(env, utf16.data(), utf16.size(), out);
}

}  // namespace

Converter::Converter(napi_env env, Environment* environment, Output output)
    : env_(env), environment_(environment), output_(output) {}

Converter::~Converter() {
  close_batch();
  if (cache_ != nullptr) environment_->give_back_strings(std::move(cache_));
}

bool Converter::fail(napi_status status, std::string message) {
  if (!failed()) {
    error_.status = status;
    error_.message = std::move(message);
  }
  return false;
}

void Converter::write(const xml::TypedValue& v) {
  switch (v.kind) {
    case xml::TypedValue::Kind::boolean:
      number(v.boolean ? 2 : 1);
      return;
    case xml::TypedValue::Kind::integer:
      number(3);
      number(static_cast<double>(v.integer));
      return;
    case xml::TypedValue::Kind::number:
      number(3);
      number(v.number);
      return;
    case xml::TypedValue::Kind::text:
      break;
  }
  number(0);
  string(v.text);
}

void Converter::string(std::string_view text, Reuse reuse) {
  if (failed()) return;
  if (!strings_.empty() && text.data() == last_text_ && text.size() == last_size_) {
    strings_.push_back(strings_.back());
    return;
  }
  last_text_ = text.data();
  last_size_ = text.size();
  napi_value v = nullptr;
  if (reuse == Reuse::recurring && text.size() <= RecurringStrings::kMaxBytes) {
    RecurringStrings::Place place;
    v = recurring_.find(text, place);
    if (v == nullptr) {
      v = make_string(text);
      if (v == nullptr) return;
      recurring_.add(place, text, v);
    }
    strings_.push_back(v);
    return;
  }
  StringCache::Slot* slot = nullptr;
  bool shared = reuse == Reuse::shared && text.size() <= StringCache::kMaxBytes && ++short_strings_ > kUnsharedStrings &&
                environment_ != nullptr && sharing();
  if (shared) {
    if (cache_ == nullptr && !cache_tried_) {
      cache_tried_ = true;
      cache_ = environment_->take_strings();
    }
    if (cache_ != nullptr) {
      v = cache_->find(text, slot);
      bool hit = v != nullptr;
      window_hits_ += hit;
      if (++window_lookups_ == kShareWindow) {
        if (window_hits_ < kShareWindow / 16) paused_ = kPausedStrings;
        window_lookups_ = window_hits_ = 0;
      }
      if (hit) {
        strings_.push_back(v);
        return;
      }
    }
  }
  v = make_string(text);
  if (v == nullptr) return;
  if (slot != nullptr) cache_->remember(slot, text, v);
  strings_.push_back(v);
}

napi_value Converter::make_string(std::string_view text) {
  napi_value v = nullptr;
  napi_status st = is_ascii(text)                  ? napi_create_string_latin1(env_, text.data(), text.size(), &v)
                   : text.size() <= kMaxUtf8Bytes ? napi_create_string_utf8(env_, text.data(), text.size(), &v)
                                                   : create_long_string(env_, text, &v);
  if (st != napi_ok) {
    fail(st, "Failed to convert a text into a JavaScript string");
    return nullptr;
  }
  return v;
}

void Converter::unique_string(std::string_view text) {
  // The same view as the last string (a fact's text after its value) takes
  // that string.
  bool repeat = text.data() == last_text_ && text.size() == last_size_;
  if (!repeat && pooling_ && text.size() <= kPooledBytes && pool_.size() < kMostPooled && is_ascii(text)) {
    number(static_cast<double>(text.size() + 1));
    pool_.append(text);
    return;
  }
  number(0);
  string(text, Reuse::never);
}

bool Converter::sharing() {
  if (paused_ == 0) return true;
  --paused_;
  return false;
}

bool Converter::make_list() {
  if (list_ != nullptr) return true;
  napi_status st = napi_create_array(env_, &list_);
  return st == napi_ok || fail(st, "Failed to build the result");
}

void Converter::open_batch() {
  // The list is made outside the scope, which it outlives.
  if (failed() || batch_ != nullptr || !make_list()) return;
  napi_status st = napi_open_handle_scope(env_, &batch_);
  if (st != napi_ok) {
    batch_ = nullptr;
    fail(st, "Failed to build the result");
  }
}

void Converter::close_batch() {
  if (batch_ == nullptr) return;
  napi_status st = napi_close_handle_scope(env_, batch_);
  batch_ = nullptr;
  if (st != napi_ok) fail(st, "Failed to build the result");
  // The shared table's strings were handles of the scope.
  if (cache_ != nullptr) cache_->start();
}

void Converter::extend(const DecoderSource& source) {
  if (!failed() && make_list() && pending_ > 0) decode(source, list_, pending_);
  pending_ = 0;
  close_batch();
}

void Converter::write_rows(record::WrittenRows& rows) {
  number(rows.count);
  // Moved, not copied: a copy would hold the rows twice.
  for (auto* piece : {&numbers_, &rows.numbers}) number_pieces_.push_back(std::exchange(*piece, {}));
  for (auto* piece : {&strings_, &rows.strings}) string_pieces_.push_back(std::exchange(*piece, {}));
  rows.count = 0;
  forget_last_text();
}

void Converter::drop_appended() {
  close_batch();
  std::free(json_.release());
  numbers_.clear();
  strings_.clear();
  pool_.clear();
  number_pieces_.clear();
  string_pieces_.clear();
  list_ = nullptr;
  pending_ = 0;
  forget_last_text();
}

napi_value Converter::object(const char* name, napi_value value) {
  if (failed()) return nullptr;
  if (output_ == Output::json) {
    // value stands for the list in the writer.
    json_.enclose(std::string("{\"") + name + "\":", "}");
    return json_bytes();
  }
  napi_value o = nullptr;
  napi_property_descriptor d{name, nullptr, nullptr, nullptr, nullptr, value,
                             static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable),
                             nullptr};
  napi_status st = napi_create_object(env_, &o);
  if (st == napi_ok) st = napi_define_properties(env_, o, 1, &d);
  if (st != napi_ok) {
    fail(st, "Failed to build the result");
    return nullptr;
  }
  return o;
}

napi_value Converter::json_bytes() {
  if (failed()) return nullptr;
  napi_value out = nullptr;
  std::size_t size = json_.text().size();
  // A large text is handed over rather than copied, which would hold it
  // twice; a small one is copied, which costs less than a finalizer.
  if (size >= kHandedOverBytes) {
    char* data = json_.release();
    napi_status st = napi_create_external_buffer(
        env_, size, data, [](napi_env, void* p, void*) { std::free(p); }, nullptr, &out);
    if (st == napi_ok) return out;
    if (st != napi_no_external_buffers_allowed) return fail_building(st);
    // Where external buffers are not allowed, the text is copied.
    st = napi_create_buffer_copy(env_, size, data, nullptr, &out);
    std::free(data);
    return st == napi_ok ? out : fail_building(st);
  }
  napi_status st = napi_create_buffer_copy(env_, size, json_.text().data(), nullptr, &out);
  return st == napi_ok ? out : fail_building(st);
}

void Converter::replace(napi_value object, const char* name, napi_value value) {
  if (failed()) return;
  napi_status st = napi_set_named_property(env_, object, name, value);
  if (st != napi_ok) fail(st, "Failed to build the result");
}

napi_value Converter::decode(const DecoderSource& source, napi_value list, std::uint32_t count) {
  if (failed()) return nullptr;
  Decoder decoder;
  if (!get_decoder(env_, environment_, source, decoder, error_)) return nullptr;
  napi_value undefined = nullptr, ignored = nullptr;
  napi_status st = napi_get_undefined(env_, &undefined);
  // The strings go in groups of kStringsPerPut, piece by piece and then
  // the rest: all but the last group through put; the last one, of the
  // rest, with decode or extend. A few strings all go with decode.
  bool few = string_pieces_.empty() && strings_.size() <= kStringsAsArguments;
  std::size_t last = few || strings_.empty() ? 0 : (strings_.size() - 1) / kStringsPerPut * kStringsPerPut;
  std::size_t put = last;
  for (const auto& piece : string_pieces_) put += piece.size();
  if (put > 0) {
    napi_value total = nullptr;
    if (st == napi_ok) st = napi_create_double(env_, static_cast<double>(put), &total);
    if (st == napi_ok) st = napi_call_function(env_, undefined, decoder.start, 1, &total, &ignored);
    napi_value group[kStringsPerPut + 1];
    auto hand_over = [&](std::vector<napi_value>& strings, std::size_t end) {
      for (std::size_t at = 0; st == napi_ok && at < end; at += kStringsPerPut) {
        std::size_t n = std::min(kStringsPerPut, end - at);
        st = napi_create_uint32(env_, static_cast<std::uint32_t>(n), &group[0]);
        std::copy_n(strings.data() + at, n, group + 1);
        if (st == napi_ok) st = napi_call_function(env_, undefined, decoder.put, n + 1, group, &ignored);
      }
    };
    for (auto& piece : string_pieces_) hand_over(piece, piece.size());
    hand_over(strings_, last);
  }
  string_pieces_.clear();
  napi_value numbers = nullptr, pool = undefined, result = nullptr;
  if (st == napi_ok) st = make_numbers(numbers);
  if (st == napi_ok && !pool_.empty()) st = napi_create_string_latin1(env_, pool_.data(), pool_.size(), &pool);
  if (list == nullptr) {
    // Copied: their memory is given back before the objects are made.
    std::vector<double>().swap(numbers_);
    std::string().swap(pool_);
  } else {
    numbers_.clear();
    pool_.clear();
  }
  if (st == napi_ok) {
    // decode(numbers, pool, put, ...rest) or extend(list, count, numbers,
    // pool, put, ...rest).
    napi_value head[5] = {list, nullptr, numbers, pool, nullptr};
    if (list != nullptr) st = napi_create_uint32(env_, count, &head[1]);
    if (st == napi_ok) st = napi_create_double(env_, static_cast<double>(put), &head[4]);
    napi_value* first = list != nullptr ? head : head + 2;
    if (st == napi_ok) {
      strings_.insert(strings_.begin() + static_cast<std::ptrdiff_t>(last), first, head + 5);
      napi_value fn = list != nullptr ? decoder.extend : decoder.decode;
      st = napi_call_function(env_, undefined, fn, strings_.size() - last, strings_.data() + last, &result);
    }
  }
  strings_.clear();
  if (st != napi_ok) return fail_building(st);
  return result;
}

napi_value Converter::fail_building(napi_status status) {
  CallError e{status, "Failed to build the result", nullptr};
  bool pending = false;
  if (napi_is_exception_pending(env_, &pending) == napi_ok && pending) napi_get_and_clear_last_exception(env_, &e.exception);
  error_ = std::move(e);
  return nullptr;
}

// The numbers of the tape as a Float64Array: the environment's kept one when
// they fit, which saves small calls an allocation; the decoder reads only as
// many as it was written.
napi_status Converter::make_numbers(napi_value& out) {
  std::size_t size = numbers_.size();
  for (const auto& piece : number_pieces_) size += piece.size();
  // The pieces, then the rest, each freed once copied.
  auto copy = [this](void* data) {
    auto* at = static_cast<double*>(data);
    for (auto& piece : number_pieces_) {
      if (!piece.empty()) std::memcpy(at, piece.data(), piece.size() * sizeof(double));
      at += piece.size();
      std::vector<double>().swap(piece);
    }
    number_pieces_.clear();
    if (!numbers_.empty()) std::memcpy(at, numbers_.data(), numbers_.size() * sizeof(double));
  };
  void* data = nullptr;
  if (environment_ != nullptr && (out = environment_->numbers(env_, size * sizeof(double), data)) != nullptr) {
    copy(data);
    return napi_ok;
  }
  napi_value buffer = nullptr;
  napi_status st = napi_create_arraybuffer(env_, size * sizeof(double), &data, &buffer);
  if (st != napi_ok) return st;
  copy(data);
  return napi_create_typedarray(env_, napi_float64_array, size, buffer, 0, &out);
}

}  // namespace edgar::js
