#include "record/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace edgar::record {
namespace {

// Doubles below this are integers exactly when they equal their int64,
// and print as their digits: every integer up to it is a double, so no
// shorter digits read back as the same value.
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53

void append_integer(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

void append_json_number(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (v == 0) {  // and -0
    out += '0';
    return;
  }
  if (std::fabs(v) < kExactIntegers && v == static_cast<double>(static_cast<std::int64_t>(v))) {
    append_integer(out, static_cast<std::int64_t>(v));
    return;
  }
  // The shortest digits that read back, as d[.ddd]e±x.
  char sci[40];
  auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
  const char* p = sci;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[20];
  int k = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  // JavaScript's n: the value is 0.digits times 10^n.
  int n = exponent + 1;
  if (k <= n && n <= 21) {
    out.append(digits, static_cast<std::size_t>(k));
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits + n, static_cast<std::size_t>(k - n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(digits, static_cast<std::size_t>(k));
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(k - 1));
    }
    out += n - 1 < 0 ? "e-" : "e+";
    append_integer(out, n - 1 < 0 ? 1 - n : n - 1);
  }
}

namespace {

// Bytes that end a run copied as they are: controls, '"', '\\' and every
// byte of a multi-byte character (checked, then copied).
constexpr auto kStops = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  t['"'] = t['\\'] = true;
  for (int c = 0x80; c < 0x100; ++c) t[c] = true;
  return t;
}();

// The length of the well-formed UTF-8 character at p, or 0 for a malformed
// one, whose maximal subpart's length goes to bad.
std::size_t utf8_length(const unsigned char* p, const unsigned char* end, std::size_t& bad) {
  unsigned char b = p[0];
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xbf;  // the second byte's range
  if (b >= 0xc2 && b <= 0xdf) {
    need = 2;
  } else if (b >= 0xe0 && b <= 0xef) {
    need = 3;
    if (b == 0xe0) lo = 0xa0;
    if (b == 0xed) hi = 0x9f;
  } else if (b >= 0xf0 && b <= 0xf4) {
    need = 4;
    if (b == 0xf0) lo = 0x90;
    if (b == 0xf4) hi = 0x8f;
  } else {
    bad = 1;
    return 0;
  }
  std::size_t i = 1;
  for (; i < need; ++i) {
    if (p + i == end) break;
    unsigned char c = p[i];
    if (i == 1 ? (c < lo || c > hi) : (c & 0xc0) != 0x80) break;
  }
  if (i == need) return need;
  bad = i;
  return 0;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  out += '"';
  while (p < end) {
    const unsigned char* run = p;
    while (p < end && !kStops[*p]) ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    if (p == end) break;
    unsigned char c = *p;
    if (c >= 0x80) {
      std::size_t bad = 0;
      if (std::size_t n = utf8_length(p, end, bad)) {
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
      } else {
        out += "\xEF\xBF\xBD";
        p += bad;
      }
      continue;
    }
    ++p;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out.append(u, sizeof u);
      }
    }
  }
  out += '"';
}

}  // namespace edgar::record
