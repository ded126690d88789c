#include "xml/position.h"

#include <cstdint>
#include <cstring>

#include "xml/chars.h"

namespace edgar::xml {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

// How many bytes of a word of 0x80 and 0x00 bytes are 0x80 (a multiply sums
// them; the bit count needs an instruction that baseline x86-64 lacks).
std::size_t count_high(std::uint64_t bits) {
  return static_cast<std::size_t>(((bits >> 7) * 0x0101010101010101ull) >> 56);
}

std::uint64_t load(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Words at a time: every byte of a document read in windows is counted.
std::size_t count_lf(std::string_view bytes) {
  std::size_t n = 0, i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t x = load(bytes.data() + i) ^ 0x0A0A0A0A0A0A0A0Aull;
    // The high bit of each byte that is not zero, so not an LF.
    const std::uint64_t nonzero = ((x & kLowBits) + kLowBits) | x;
    n += count_high(~nonzero & kHighBits);
  }
  for (; i < bytes.size(); ++i) n += bytes[i] == '\n';
  return n;
}

// Characters: bytes that are not 10xxxxxx.
std::size_t count_chars(std::string_view bytes) {
  std::size_t n = 0, i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t w = load(bytes.data() + i);
    n += 8 - count_high(w & ~(w << 1) & kHighBits);
  }
  for (; i < bytes.size(); ++i) n += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80;
  return n;
}

}  // namespace

void Position::advance(std::string_view bytes) {
  // Lines by LF bytes; the column restarts after the last one.
  std::size_t last_lf = bytes.rfind('\n');
  if (last_lf != std::string_view::npos) {
    line += count_lf(bytes.substr(0, last_lf + 1));
    column = 1;
    bytes.remove_prefix(last_lf + 1);
  }
  column += count_chars(bytes);
}

Position document_position(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  if (offset < i) i = offset;
  Position p;
  p.advance(text.substr(i, offset - i));
  return p;
}

std::string quote_char(const char* p, const char* end) {
  static const char kHex[] = "0123456789ABCDEF";
  auto c = static_cast<unsigned char>(*p);
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  char32_t cp = 0;
  int n = chars::decode_utf8(p, end, cp);
  if (n == 0 || c < 0x20) {
    std::string s = "\\x";
    s += kHex[c >> 4];
    s += kHex[c & 15];
    return s;
  }
  return std::string(p, static_cast<std::size_t>(n));
}

}  // namespace edgar::xml
