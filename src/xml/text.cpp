/*
 * Turns text taken from a document into integers, booleans, doubles or a trimmed view, reporting
 * text that does not fit a type as an empty optional instead of throwing. The strict readers must
 * consume their whole input and accept no surrounding blanks, so a caller holding padded text has
 * to trim it first. typed_value does exactly that: it trims once, then tries the readers from the
 * narrowest type to the widest and falls back to text. Nothing here keeps state between calls.
 */
#include "xml/text.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace edgar::xml {
namespace {

// Reads an optional sign and then decimal digits to the end of the input. The value is built in
// the unsigned type, where the magnitude of the smallest negative number also fits and wrapping is
// well defined.
template <class Int>
std::optional<Int> read_int(std::string_view s) {
  using U = std::make_unsigned_t<Int>;
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Catches both empty input and a lone sign, which the digit loop would otherwise accept as zero.
  if (i == s.size()) return std::nullopt;
  // Magnitude limit: max for positives, max + 1 for negatives.
  const U limit = static_cast<U>(std::numeric_limits<Int>::max()) + (negative ? 1u : 0u);
  U value = 0;
  for (; i < s.size(); ++i) {
    // Characters below '0' wrap to a huge unsigned number, so the single test against 9 rejects
    // both sides of the digit range.
    unsigned d = static_cast<unsigned char>(s[i]) - static_cast<unsigned>('0');
    if (d > 9) return std::nullopt;
    // Tests value * 10 + d > limit without computing it, since that could wrap. For 32 bits,
    // 214748364 followed by 8 fails for a positive, as (2147483647 - 8) / 10 is 214748363, but
    // passes after a minus sign, where the limit is one higher.
    if (value > (limit - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  if (negative) return static_cast<Int>(U(0) - value);
  return static_cast<Int>(value);
}

// Folds only the first argument, so the second must already be lower case.
bool ascii_iequals(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(a[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(lower[i])) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decodes the code point ending at s[end - 1]; returns its first byte index.
std::size_t last_code_point(std::string_view s, std::size_t end, char32_t& cp) {
  // Needs end > 0. Steps back over at most three continuation bytes, the most a UTF-8 sequence can
  // have after its lead byte.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  std::size_t len = 0;
  unsigned char b = static_cast<unsigned char>(s[start]);
  if (b < 0x80) {
    cp = b;
    len = 1;
  } else if ((b & 0xE0) == 0xC0) {
    cp = b & 0x1F;
    len = 2;
  } else if ((b & 0xF0) == 0xE0) {
    cp = b & 0x0F;
    len = 3;
  } else if ((b & 0xF8) == 0xF0) {
    cp = b & 0x07;
    len = 4;
  }
  if (len != end - start) {  // not a well-formed sequence: leave it alone
    cp = 0xFFFFFFFF;
    return end - 1;
  }
  for (std::size_t i = start + 1; i < end; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return start;
}

// Needs begin < s.size(). An invalid lead byte or a sequence cut off by the end gives 0xFFFFFFFF
// with a length of 1; that value is not white space, so trimming stops there.
std::size_t first_code_point(std::string_view s, std::size_t begin, char32_t& cp, std::size_t& len) {
  unsigned char b = static_cast<unsigned char>(s[begin]);
  len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || begin + len > s.size()) {
    cp = 0xFFFFFFFF;
    len = 1;
    return begin;
  }
  cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[begin + i]) & 0x3F);
  return begin;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::optional<std::int32_t> read_i32(std::string_view s) { return read_int<std::int32_t>(s); }
std::optional<std::int64_t> read_i64(std::string_view s) { return read_int<std::int64_t>(s); }

std::optional<bool> read_bool(std::string_view s) {
  // Upper-casing by the Unicode default full mapping can only yield the
  // ASCII words below from ASCII letters and from U+017F (long s -> S) and
  // U+0131 (dotless i -> I); every other character stays outside ASCII.
  std::string upper;
  upper.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      ++i;
    } else if (s.substr(i, 2) == "\xC5\xBF") {
      upper += 'S';
      i += 2;
    } else if (s.substr(i, 2) == "\xC4\xB1") {
      upper += 'I';
      i += 2;
    } else {
      return std::nullopt;
    }
    // The longest accepted word has five letters, so long input is dropped early.
    if (upper.size() > 5) return std::nullopt;
  }
  if (upper == "1" || upper == "Y" || upper == "TRUE") return true;
  if (upper == "0" || upper == "N" || upper == "FALSE") return false;
  return std::nullopt;
}

// The grammar is checked by hand before any conversion, so both conversion branches below see only
// plain decimal text. The sign is taken off first because from_chars rejects a leading plus.
std::optional<double> read_double(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string_view body = s.substr(i);
  const double sign = negative ? -1.0 : 1.0;
  if (ascii_iequals(body, "inf") || ascii_iequals(body, "infinity")) {
    return sign * std::numeric_limits<double>::infinity();
  }
  if (ascii_iequals(body, "nan")) return std::numeric_limits<double>::quiet_NaN();

  // digits [. digits] [e [sign] digits], with at least one mantissa digit.
  std::size_t j = 0, mantissa_digits = 0;
  while (j < body.size() && is_digit(body[j])) ++j, ++mantissa_digits;
  if (j < body.size() && body[j] == '.') {
    ++j;
    while (j < body.size() && is_digit(body[j])) ++j, ++mantissa_digits;
  }
  // Lets "5." and ".5" through but refuses "." and "e5".
  if (mantissa_digits == 0) return std::nullopt;
  [[maybe_unused]] std::size_t mantissa_end = j;  // read only where from_chars parses doubles
  if (j < body.size() && (body[j] == 'e' || body[j] == 'E')) {
    ++j;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    std::size_t exp_digits = 0;
    while (j < body.size() && is_digit(body[j])) ++j, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (j != body.size()) return std::nullopt;

  double value = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Out of range: decide between overflow and underflow from the decimal
    // exponent of the first significant digit. The mantissa moves it by at
    // most its own length, so an exponent beyond that length decides alone
    // and is held just past it, where the sum below cannot overflow.
    const long long bound = static_cast<long long>(mantissa_end) + 1;
    long long exp10 = 0;
    if (mantissa_end < body.size()) {
      std::string_view e = body.substr(mantissa_end + 1);
      bool eneg = !e.empty() && e[0] == '-';
      if (!e.empty() && (e[0] == '+' || e[0] == '-')) e.remove_prefix(1);
      for (char c : e) exp10 = exp10 < bound ? exp10 * 10 + (c - '0') : exp10;
      if (eneg) exp10 = -exp10;
    }
    long long pos = 0, first = -1, point = -1;
    for (std::size_t k = 0; k < mantissa_end; ++k) {
      if (body[k] == '.') {
        point = pos;
        continue;
      }
      if (first < 0 && body[k] != '0') first = pos;
      ++pos;
    }
    // Without a point, it sits after the last digit. For "1e400", point is 1, first is 0 and exp10
    // stops at 4, so the sum is 5 and the result infinity. For "0.001e-400" the sum is -40 + (1 -
    // 3), so the result is zero.
    if (point < 0) point = pos;
    bool overflow = first >= 0 && exp10 + (point - first) > 0;
    value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || ptr != body.data() + body.size()) {
    return std::nullopt;
  }
#else
  // strtod needs a terminating null, which a view does not promise.
  std::string copy(body);
  value = std::strtod(copy.c_str(), nullptr);
#endif
  // Multiplying, rather than subtracting from zero, keeps the sign of "-0".
  return sign * value;
}

// Returns a view into the caller's bytes, so it lives no longer than they do. Input that is all
// white space gives an empty view.
std::string_view trim_text(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end) {
    char32_t cp = 0;
    std::size_t len;
    first_code_point(s, begin, cp, len);
    if (!is_white_space(cp)) break;
    begin += len;
  }
  while (end > begin) {
    char32_t cp = 0;
    std::size_t start = last_code_point(s, end, cp);
    // The start < begin test keeps a sequence that reaches back into the part already trimmed from
    // moving end before begin.
    if (start < begin || !is_white_space(cp)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

// The order decides the kind: "12" would also read as a double, so integers go first, while
// "9223372036854775808" overflows 64 bits and becomes a number. Only the exact lower-case words
// are booleans here, so "1" is an integer and "TRUE" stays text. Empty or blank input fails each
// reader and ends as empty text.
TypedValue typed_value(std::string_view text) {
  TypedValue v;
  std::string_view t = trim_text(text);
  if (t == "true" || t == "false") {
    v.kind = TypedValue::Kind::boolean;
    v.boolean = t == "true";
  } else if (auto i = read_i64(t)) {
    v.kind = TypedValue::Kind::integer;
    v.integer = *i;
  } else if (auto d = read_double(t)) {
    v.kind = TypedValue::Kind::number;
    v.number = *d;
  } else {
    v.kind = TypedValue::Kind::text;
    v.text = t;
  }
  return v;
}

}  // namespace edgar::xml
