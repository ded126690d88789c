// Byte classes and UTF-8 decoding for the XML reader's scanning loops.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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
