// Byte classes and UTF-8 decoding for the XML reader's scanning loops.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace edgar::xml::chars {

// Bits of the byte-class table. Every byte >= 0x80 and every control byte
// other than TAB and LF stops every scan, so that the slow path validates it.
enum : std::uint8_t {
  kSpace = 1,         // S: space, TAB, LF, CR
  kNameStart = 2,     // ASCII NameStartChar (colon included; QName rules come later)
  kName = 4,          // ASCII NameChar
  kTextStop = 8,      // character data: < & ] CR
  kAttrStop = 16,     // attribute value: " ' & < TAB LF CR
  kCommentStop = 32,  // comment: - CR
  kPiStop = 64,       // processing instruction: ? CR
  kCdataStop = 128,   // CDATA section: ] CR
};

constexpr std::uint8_t kAllStops = kTextStop | kAttrStop | kCommentStop | kPiStop | kCdataStop;

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t v = 0;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') v |= kSpace;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':') v |= kNameStart | kName;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') v |= kName;
    if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n')) v |= kAllStops;
    if (c == '\r') v |= kAllStops;
    if (c == '<' || c == '&' || c == ']') v |= kTextStop;
    if (c == '"' || c == '\'' || c == '&' || c == '<' || c == '\t' || c == '\n') v |= kAttrStop;
    if (c == '-') v |= kCommentStop;
    if (c == '?') v |= kPiStop;
    if (c == ']') v |= kCdataStop;
    t[static_cast<std::size_t>(c)] = v;
  }
  return t;
}

inline constexpr std::array<std::uint8_t, 256> kTable = make_table();

inline std::uint8_t cls(char c) { return kTable[static_cast<unsigned char>(c)]; }
inline bool is_space(char c) { return (cls(c) & kSpace) != 0; }
// ASCII NameChars other than the colon, which QNames treat apart.
constexpr std::array<bool, 256> make_plain_name_table() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = (kTable[static_cast<std::size_t>(c)] & kName) && c != ':';
  return t;
}
inline constexpr std::array<bool, 256> kPlainName = make_plain_name_table();
inline bool is_plain_name(char c) { return kPlainName[static_cast<unsigned char>(c)]; }

// The end of the run of plain name characters at p, four at a time.
inline const char* skip_plain_name(const char* p, const char* end) {
  while (end - p >= 4 && is_plain_name(p[0]) && is_plain_name(p[1]) && is_plain_name(p[2]) && is_plain_name(p[3])) {
    p += 4;
  }
  while (p != end && is_plain_name(*p)) ++p;
  return p;
}

// First byte in [p, end) whose class has a bit of mask, or end.
inline const char* scan(const char* p, const char* end, std::uint8_t mask) {
  while (end - p >= 4) {
    if (cls(p[0]) & mask) return p;
    if (cls(p[1]) & mask) return p + 1;
    if (cls(p[2]) & mask) return p + 2;
    if (cls(p[3]) & mask) return p + 3;
    p += 4;
  }
  while (p != end && !(cls(*p) & mask)) ++p;
  return p;
}

// Eight bytes at a time: a word has a candidate byte when one of its bytes
// equals one of Cs, is a control byte or is >= 0x80. Candidates include
// false positives (TAB, LF, and bytes above a match, where the borrow
// carries), which the exact byte loop sorts out; a word without candidates
// holds no stop byte at all. Loads go through memcpy: no alignment assumed.
namespace swar {
using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101ull;
constexpr Word kHigh = 0x8080808080808080ull;
inline Word load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
inline Word zero_bytes(Word y) { return (y - kOnes) & ~y & kHigh; }
// The high bit of exactly the zero bytes of y (no borrow between bytes).
inline Word exact_zero_bytes(Word y) { return ~(((y & ~kHigh) + ~kHigh) | y | ~kHigh); }
// The high bit of each candidate byte.
template <char... Cs>
inline Word candidates(Word w) {
  Word hit = (w & kHigh) | ((w - 0x20 * kOnes) & ~w & kHigh);
  ((hit |= zero_bytes(w ^ (kOnes * static_cast<unsigned char>(Cs)))), ...);
  return hit;
}
}  // namespace swar

// First byte in [p, end) of class Mask, where every byte of that class is
// one of Cs, a control byte or a byte >= 0x80.
template <std::uint8_t Mask, char... Cs>
inline const char* scan_words(const char* p, const char* end) {
  for (;;) {
    swar::Word hits = 0;
    while (end - p >= 8 && (hits = swar::candidates<Cs...>(swar::load(p))) == 0) p += 8;
    if constexpr (std::endian::native == std::endian::little) {
      if (hits != 0) {
        // The lowest flagged byte is a true candidate (the borrow that makes
        // false positives only runs towards higher bytes).
        p += std::countr_zero(hits) / 8;
        if (cls(*p) & Mask) return p;
        ++p;
        continue;
      }
    }
    const char* stop = end - p > 8 ? p + 8 : end;
    for (; p != stop; ++p) {
      if (cls(*p) & Mask) return p;
    }
    if (p == end) return end;
  }
}

// The end of the run of spaces, tabs and line feeds at p: the indentation
// between tags, eight bytes at a time where the byte order allows.
inline const char* skip_indentation(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      swar::Word w = swar::load(p);
      swar::Word other = ~(swar::exact_zero_bytes(w ^ (swar::kOnes * ' ')) | swar::exact_zero_bytes(w ^ (swar::kOnes * '\n')) |
                           swar::exact_zero_bytes(w ^ (swar::kOnes * '\t'))) &
                         swar::kHigh;
      if (other != 0) return p + std::countr_zero(other) / 8;
      p += 8;
    }
  }
  while (p != end && (*p == ' ' || *p == '\n' || *p == '\t')) ++p;
  return p;
}

// Character data stops at < & ] CR and at bytes the slow path checks.
inline const char* scan_text(const char* p, const char* end) { return scan_words<kTextStop, '<', '&', ']'>(p, end); }

// Attribute values stop at quotes, & < TAB LF CR and bytes the slow path checks.
inline const char* scan_attribute(const char* p, const char* end) {
  return scan_words<kAttrStop, '"', '\'', '&', '<'>(p, end);
}

// Decodes one UTF-8 sequence at p (p < end). Returns its length, or 0 when
// the bytes are not well-formed UTF-8 (overlong forms, surrogates, values
// above U+10FFFF and truncated sequences are refused).
inline int decode_utf8(const char* p, const char* end, char32_t& cp) {
  auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p[i]); };
  unsigned char c = b(0);
  std::ptrdiff_t left = end - p;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if (c < 0xC2) return 0;
  if (c < 0xE0) {
    if (left < 2 || (b(1) & 0xC0) != 0x80) return 0;
    cp = (char32_t(c & 0x1F) << 6) | (b(1) & 0x3F);
    return 2;
  }
  if (c < 0xF0) {
    if (left < 3 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return 0;
    cp = (char32_t(c & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return 3;
  }
  if (c < 0xF5) {
    if (left < 4 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80 || (b(3) & 0xC0) != 0x80) return 0;
    cp = (char32_t(c & 0x07) << 18) | (char32_t(b(1) & 0x3F) << 12) | (char32_t(b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

// Appends the UTF-8 form of a code point (a legal XML Char) to out; returns
// the number of bytes written (at most 4).
inline int encode_utf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Char of XML 1.0.
inline bool is_xml_char(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// NameStartChar of XML 1.0 (fifth edition).
inline bool is_name_start(char32_t c) {
  if (c < 0x80) return (cls(static_cast<char>(c)) & kNameStart) != 0;
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// NameChar of XML 1.0 (fifth edition).
inline bool is_name_char(char32_t c) {
  if (c < 0x80) return (cls(static_cast<char>(c)) & kName) != 0;
  return is_name_start(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace edgar::xml::chars
