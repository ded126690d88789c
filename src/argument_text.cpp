#include "argument_text.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <new>

#include "environment.h"
#include "transcode.h"

namespace edgar::js {
namespace {

// Strings are copied out in pieces of this many UTF-16 units, so that the
// whole string is never held twice (once as it comes from the host, once as
// UTF-8) and each piece is converted while it is still in the cache.
constexpr std::size_t kPieceUnits = std::size_t{1} << 16;
// A test of a one-byte piece takes a few microseconds, a scan of a two-byte
// one of this many units upwards of 30.
constexpr std::chrono::microseconds kScanTime{15};

// The host copies a string out as UTF-8 one character at a time once a
// character beyond ASCII appears, but as Latin-1 or UTF-16 in blocks. A
// Latin-1 copy drops the high byte of every unit above U+00FF, so it is used
// only where the regular expression finds no such unit; the engine answers
// it at once for a string held one byte per character, since its code for
// those drops a class that none of their characters can match. Pieces are
// made with substring, which shares the characters of a flat string. Both
// built-ins are taken when the helpers are made, so that a later change to
// the prototypes cannot reach them, and the expression is run a few times
// then, so that it is compiled before the first test is timed.
constexpr char kHelpersSource[] =
    "(() => {"
    "  const apply = Reflect.apply, exec = RegExp.prototype.exec, substring = String.prototype.substring;"
    "  const wide = /[^\\x00-\\xff]/;"
    "  for (let i = 0; i < 3; i++) apply(exec, wide, ['0123456789abcdef']);"
    "  return [(s) => apply(exec, wide, [s]) === null, (s, a, b) => apply(substring, s, [a, b])];"
    "})()";

struct Helpers {
  napi_value narrow = nullptr;  // (s) => true when no unit of s is above U+00FF
  napi_value slice = nullptr;   // (s, start, end) => s.substring(start, end)
};

// The environment's helpers, made on first use, or the call's own when the
// environment cannot keep them.
bool get_helpers(napi_env env, Environment* environment, Helpers& out) {
  if (environment != nullptr && environment->narrow_test != nullptr) {
    return napi_get_reference_value(env, environment->narrow_test, &out.narrow) == napi_ok &&
           napi_get_reference_value(env, environment->slice, &out.slice) == napi_ok && out.narrow != nullptr &&
           out.slice != nullptr;
  }
  napi_value source = nullptr, made = nullptr;
  if (napi_create_string_utf8(env, kHelpersSource, sizeof kHelpersSource - 1, &source) != napi_ok ||
      napi_run_script(env, source, &made) != napi_ok || napi_get_element(env, made, 0, &out.narrow) != napi_ok ||
      napi_get_element(env, made, 1, &out.slice) != napi_ok) {
    return false;
  }
  if (environment != nullptr && napi_create_reference(env, out.narrow, 1, &environment->narrow_test) == napi_ok &&
      napi_create_reference(env, out.slice, 1, &environment->slice) != napi_ok) {
    napi_delete_reference(env, environment->narrow_test);
    environment->narrow_test = nullptr;
  }
  return true;
}

// A helper that fails leaves its exception pending; the text is then read by
// the host, as a string that is small enough to need no helper would be.
void clear_exception(napi_env env) {
  bool pending = false;
  napi_value ignored = nullptr;
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending) napi_get_and_clear_last_exception(env, &ignored);
}

bool is_lead_surrogate(char16_t u) { return u >= 0xd800 && u <= 0xdbff; }

bool fits_latin1(const char16_t* units, std::size_t n) {
  char16_t high = 0;
  for (std::size_t i = 0; i < n; ++i) high |= units[i];
  return high <= 0xff;
}

}  // namespace

bool ArgumentSource::start(napi_value v, napi_status& status, std::size_t first_room) {
  string_ = v;
  status = napi_get_value_string_utf16(env_, v, nullptr, 0, &units_);
  if (status != napi_ok) return false;
  Helpers helpers;
  try {
    piece_.reset(new char16_t[std::min(units_, kPieceUnits) + 1]);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A string read in more than one piece is sliced.
  if (units_ > std::min(kPieceUnits, first_room / 3)) {
    if (!get_helpers(env_, environment_, helpers) || napi_get_undefined(env_, &undefined_) != napi_ok) {
      clear_exception(env_);
      return false;
    }
    narrow_ = helpers.narrow;
    slice_ = helpers.slice;
  }
  return true;
}

std::size_t ArgumentSource::read(char* out, std::size_t room) {
  const std::size_t units = std::min({units_ - next_, kPieceUnits, room / 3});
  if (exhausted() || units == 0) return 0;
  // The pieces' handles are let go piece by piece.
  napi_handle_scope scope = nullptr;
  napi_status st = napi_open_handle_scope(env_, &scope);
  if (st != napi_ok) return fail(st);
  std::size_t written = read_piece(out, units);
  st = napi_close_handle_scope(env_, scope);
  if (st != napi_ok) fail(st);
  return failed_ ? 0 : written;
}

// The first piece is read as UTF-16, which is exact for every string. Each
// later piece is read as Latin-1 when the test finds no unit above U+00FF
// in it, and as UTF-16 otherwise. The test answers at once for a string the
// engine holds one byte per character, but scans a two-byte one unit by
// unit, slower than reading it as UTF-16; so once the first piece has a unit
// above U+00FF, or a test takes as long as a scan, the rest is read as
// UTF-16 untested. The clock only chooses between two exact reads.
std::size_t ArgumentSource::read_piece(char* out, std::size_t units) {
  const std::size_t start = next_, end = next_ + units;
  napi_status st = napi_ok;
  napi_value part = string_;
  if (start != 0 || end != units_) {
    napi_value args[3] = {string_, nullptr, nullptr};
    if ((st = napi_create_double(env_, static_cast<double>(start), &args[1])) != napi_ok ||
        (st = napi_create_double(env_, static_cast<double>(end), &args[2])) != napi_ok ||
        (st = napi_call_function(env_, undefined_, slice_, 3, args, &part)) != napi_ok) {
      return fail(st);
    }
  }
  bool latin1 = false;
  if (test_) {
    const auto started = std::chrono::steady_clock::now();
    napi_value answer = nullptr;
    if ((st = napi_call_function(env_, undefined_, narrow_, 1, &part, &answer)) != napi_ok ||
        (st = napi_get_value_bool(env_, answer, &latin1)) != napi_ok) {
      return fail(st);
    }
    test_ = latin1 && std::chrono::steady_clock::now() - started < kScanTime;
  }
  std::size_t got = 0, written = 0;
  if (latin1) {
    auto* bytes = reinterpret_cast<char*>(piece_.get());
    if ((st = napi_get_value_string_latin1(env_, part, bytes, units + 1, &got)) != napi_ok) return fail(st);
    if (got != units) return fail(napi_generic_failure);
    written = latin1_to_utf8(reinterpret_cast<const unsigned char*>(bytes), got, out);
  } else {
    if ((st = napi_get_value_string_utf16(env_, part, piece_.get(), units + 1, &got)) != napi_ok) return fail(st);
    if (got != units) return fail(napi_generic_failure);
    if (start == 0 && end != units_) test_ = fits_latin1(piece_.get(), got);
    // A pair split by the end of a piece is read whole with the next one.
    if (end != units_ && is_lead_surrogate(piece_[got - 1])) --got;
    written = utf16_to_utf8(piece_.get(), got, out);
  }
  next_ += got;
  return written;
}

ArgumentText::~ArgumentText() { release(); }

void ArgumentText::release() {
  if (environment_ != nullptr && data_ != nullptr) environment_->give_back_text(std::move(data_), capacity_);
  data_.reset();
  capacity_ = 0;
  size_ = 0;
}

bool ArgumentText::read(napi_env env, napi_value v, napi_status& status) {
  if (read_ascii(env, v, status)) return true;
  if (status != napi_ok) return false;
  ArgumentSource source(env, environment_);
  if (source.start(v, status, SIZE_MAX)) {
    if (read_pieces(source)) return true;
    clear_exception(env);
  } else if (status != napi_ok) {
    return false;
  }
  return read_by_host(env, v, source.units(), status);
}

// A string of one piece that is all ASCII is its own UTF-8 text, and its
// Latin-1 copy is that text. Its UTF-8 length tells: every other unit takes
// more than one byte (a lone surrogate becomes U+FFFD, three). The host
// measures it in blocks, but a longer string's pieces cost less than a
// measure that finds a character beyond ASCII.
bool ArgumentText::read_ascii(napi_env env, napi_value v, napi_status& status) {
  std::size_t units = 0, bytes = 0;
  status = napi_get_value_string_utf16(env, v, nullptr, 0, &units);
  if (status != napi_ok || units > kPieceUnits) return false;
  if (napi_get_value_string_utf8(env, v, nullptr, 0, &bytes) != napi_ok || bytes != units) return false;
  try {
    allocate(units + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return napi_get_value_string_latin1(env, v, data_.get(), capacity_, &size_) == napi_ok && size_ == units;
}

bool ArgumentText::read_pieces(ArgumentSource& source) {
  // A unit takes at most three UTF-8 bytes (a pair four for its two units).
  const std::size_t capacity = source.units() * 3 + 1;
  try {
    allocate(capacity);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_ = 0;
  while (!source.exhausted()) {
    const std::size_t n = source.read(data_.get() + size_, capacity - size_);
    if (n == 0) return false;
    size_ += n;
  }
  return !source.failed();
}

// The host's own UTF-8 copy, for when the pieces cannot be made: at most
// three bytes per UTF-16 unit, or the exact length where the system refuses
// that much (memory not overcommitted). The host takes the capacity as an
// int.
bool ArgumentText::read_by_host(napi_env env, napi_value v, std::size_t units, napi_status& status) {
  bool measure = units > (static_cast<std::size_t>(INT_MAX) - 1) / 3;
  if (!measure) {
    try {
      allocate(units * 3 + 1);
    } catch (const std::bad_alloc&) {
      measure = true;
    }
  }
  if (measure) {
    status = napi_get_value_string_utf8(env, v, nullptr, 0, &units);
    if (status != napi_ok) return false;
    allocate(units + 1);
  }
  status = napi_get_value_string_utf8(env, v, data_.get(), capacity_, &size_);
  return status == napi_ok;
}

// The buffer is not zeroed: only the bytes written are read, and the pages
// of a large one that are never written are never faulted in.
void ArgumentText::allocate(std::size_t capacity) {
  if (data_ != nullptr && capacity_ >= capacity) return;
  if (environment_ != nullptr && data_ != nullptr) environment_->give_back_text(std::move(data_), capacity_);
  data_.reset();
  if (environment_ != nullptr) {
    data_ = environment_->take_text(capacity);
  } else {
    data_.reset(new char[capacity]);
  }
  capacity_ = capacity;
}

}  // namespace edgar::js
