#include "record/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace edgar::record {
namespace {

// Doubles below this are integers exactly when they equal their int64,
// and print as their digits: every integer up to it is a double, so no
// shorter digits read back as the same value.
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53

char* write_integer(char* out, std::int64_t v) { return std::to_chars(out, out + 24, v).ptr; }

char* write_zeros(char* out, int n) {
  std::memset(out, '0', static_cast<std::size_t>(n));
  return out + n;
}

char* write_bytes(char* out, const char* from, int n) {
  std::memcpy(out, from, static_cast<std::size_t>(n));
  return out + n;
}

}  // namespace

char* write_json_number(char* out, double v) {
  if (!std::isfinite(v)) return write_bytes(out, "null", 4);
  if (v == 0) {  // and -0
    *out = '0';
    return out + 1;
  }
  if (std::fabs(v) < kExactIntegers && v == static_cast<double>(static_cast<std::int64_t>(v))) {
    return write_integer(out, static_cast<std::int64_t>(v));
  }
  // The shortest digits that read back, as d[.ddd]e±x.
  char sci[kMaxNumberBytes];
  const char* end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
  const char* p = sci;
  if (*p == '-') {
    *out++ = '-';
    ++p;
  }
  char digits[20];
  int k = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
  // JavaScript's n: the value is 0.digits times 10^n.
  int n = exponent + 1;
  if (k <= n && n <= 21) return write_zeros(write_bytes(out, digits, k), n - k);
  if (0 < n && n <= 21) {
    out = write_bytes(out, digits, n);
    *out++ = '.';
    return write_bytes(out, digits + n, k - n);
  }
  if (-6 < n && n <= 0) {
    out = write_bytes(out, "0.", 2);
    return write_bytes(write_zeros(out, -n), digits, k);
  }
  *out++ = digits[0];
  if (k > 1) {
    *out++ = '.';
    out = write_bytes(out, digits + 1, k - 1);
  }
  *out++ = 'e';
  *out++ = n - 1 < 0 ? '-' : '+';
  return write_integer(out, n - 1 < 0 ? 1 - n : n - 1);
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

// Escapes the characters that start before limit (the last may run on to
// end) and returns the end of what it wrote: at most 6 bytes per byte read.
char* escape(const unsigned char*& p, const unsigned char* limit, const unsigned char* end, char* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  while (p < limit) {
    unsigned char c = *p;
    if (!kStops[c]) {
      *out++ = static_cast<char>(c);
      ++p;
      continue;
    }
    if (c >= 0x80) {
      std::size_t bad = 0;
      if (std::size_t n = utf8_length(p, end, bad)) {
        std::memcpy(out, p, n);
        out += n;
        p += n;
      } else {
        std::memcpy(out, "\xEF\xBF\xBD", 3);
        out += 3;
        p += bad;
      }
      continue;
    }
    ++p;
    *out++ = '\\';
    switch (c) {
      case '"':
      case '\\':
        *out++ = static_cast<char>(c);
        break;
      case '\b':
        *out++ = 'b';
        break;
      case '\f':
        *out++ = 'f';
        break;
      case '\n':
        *out++ = 'n';
        break;
      case '\r':
        *out++ = 'r';
        break;
      case '\t':
        *out++ = 't';
        break;
      default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = kHex[c >> 4];
        *out++ = kHex[c & 15];
    }
  }
  return out;
}

// Long texts are escaped a piece at a time, so that the room asked for
// stays near what is written.
constexpr std::size_t kPiece = 4096;

}  // namespace

JsonWriter::~JsonWriter() { std::free(data_); }

void JsonWriter::write(std::string_view v) {
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  const unsigned char* end = p + v.size();
  raw("\"");
  while (p < end) {
    std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(end - p), kPiece);
    // 6 bytes per byte, and a character that runs past the piece.
    char* out = room(6 * piece + 4);
    size_ = static_cast<std::size_t>(escape(p, p + piece, end, out) - data_);
  }
  raw("\"");
}

char* JsonWriter::release() {
  char* data = data_;
  // Shrinking moves a large buffer's pages; where it fails the buffer stays.
  if (size_ > 0 && size_ < capacity_) {
    if (auto* shrunk = static_cast<char*>(std::realloc(data_, size_))) data = shrunk;
  }
  data_ = nullptr;
  size_ = capacity_ = 0;
  written_.clear();
  return data;
}

void JsonWriter::enclose(std::string_view head, std::string_view tail) {
  written_.clear();  // their offsets move
  room(head.size() + tail.size());
  std::memmove(data_ + head.size(), data_, size_);
  std::memcpy(data_, head.data(), head.size());
  size_ += head.size();
  raw(tail);
}

void JsonWriter::grow(std::size_t n) {
  std::size_t want = size_ + n;
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
  while (capacity < want) capacity = capacity > SIZE_MAX / 2 ? want : capacity * 2;
  // realloc moves a large buffer's pages instead of copying them.
  char* data = static_cast<char*>(std::realloc(data_, capacity));
  if (data == nullptr) throw std::bad_alloc();
  data_ = data;
  capacity_ = capacity;
}

}  // namespace edgar::record
