// Block-at-a-time scanning for the XML reader's hot loops: text, attribute
// values, markup content, names and indentation.
//
// Three ways of looking at a block, chosen when compiling: sixteen bytes in
// an SSE2 register on x86-64, sixteen in a NEON register on arm64, and eight
// in a plain 64-bit word (SWAR) everywhere else or when EDGAR_XML_SCALAR is
// defined. Each computes the same exact class of every byte of the block, so
// a scan stops at the same byte whichever is compiled. A block is loaded only
// when it lies wholly inside the text; the bytes after the last whole block
// go through the byte table of chars.h.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "xml/chars.h"

#if !defined(EDGAR_XML_SCALAR) && defined(__SSE2__)
#include <emmintrin.h>
#define EDGAR_XML_BLOCKS_SSE2 1
#elif !defined(EDGAR_XML_SCALAR) && defined(__ARM_NEON) && !defined(__ARM_BIG_ENDIAN)
#include <arm_neon.h>
#define EDGAR_XML_BLOCKS_NEON 1
#endif

// The scans are a few instructions each: a call would cost as much.
#if defined(__GNUC__)
#define EDGAR_XML_BLOCK_INLINE inline __attribute__((always_inline))
#else
#define EDGAR_XML_BLOCK_INLINE inline
#endif

namespace edgar::xml::blocks {

// Each Ops gives a block type V, per-byte masks over it (a byte of the mask
// is all ones or all zeros: exact, never a candidate to check again) and
// bits(), a word with kBitsPerByte bits for each byte in text order, whose
// lowest set bit names the first matching byte through first().
#if defined(EDGAR_XML_BLOCKS_SSE2)
struct Ops {
  using V = __m128i;
  static constexpr std::ptrdiff_t kSize = 16;
  // Copied rather than cast: the block need not be aligned (a movdqu).
  static V load(const char* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static V eq(V v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
  // Control bytes and bytes >= 0x80, which are negative as signed bytes.
  static V control_or_high(V v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)); }
  // ASCII bytes from lo to hi: shifted so that lo becomes -128, they are
  // the signed bytes below -128 + (hi - lo + 1).
  static V range(V v, char lo, char hi) {
    V shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))));
  }
  static V lower(V v) { return _mm_or_si128(v, _mm_set1_epi8(0x20)); }
  static V any(V a, V b) { return _mm_or_si128(a, b); }
  static V but(V a, V b) { return _mm_andnot_si128(b, a); }
  static V flip(V a) { return _mm_xor_si128(a, _mm_set1_epi8(-1)); }
  static std::uint64_t bits(V m) { return static_cast<std::uint32_t>(_mm_movemask_epi8(m)); }
  static std::ptrdiff_t first(std::uint64_t bits) { return std::countr_zero(bits); }
};
#elif defined(EDGAR_XML_BLOCKS_NEON)
struct Ops {
  using V = uint8x16_t;
  static constexpr std::ptrdiff_t kSize = 16;
  static V load(const char* p) { return vld1q_u8(reinterpret_cast<const std::uint8_t*>(p)); }
  static V eq(V v, char c) { return vceqq_u8(v, vdupq_n_u8(static_cast<std::uint8_t>(c))); }
  static V control_or_high(V v) { return vcltq_s8(vreinterpretq_s8_u8(v), vdupq_n_s8(0x20)); }
  // Bytes from lo to hi: shifted so that lo becomes 0, they are the
  // unsigned bytes up to hi - lo (one subtract and one compare).
  static V range(V v, char lo, char hi) {
    V shifted = vsubq_u8(v, vdupq_n_u8(static_cast<std::uint8_t>(lo)));
    return vcleq_u8(shifted, vdupq_n_u8(static_cast<std::uint8_t>(hi - lo)));
  }
  static V lower(V v) { return vorrq_u8(v, vdupq_n_u8(0x20)); }
  static V any(V a, V b) { return vorrq_u8(a, b); }
  static V but(V a, V b) { return vbicq_u8(a, b); }
  static V flip(V a) { return vmvnq_u8(a); }
  // NEON has no byte mask move: narrowing each 16-bit lane by 4 keeps four
  // bits of every byte.
  static std::uint64_t bits(V m) { return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(m), 4)), 0); }
  static std::ptrdiff_t first(std::uint64_t bits) { return std::countr_zero(bits) / 4; }
};
#else
struct Ops {
  // A mask keeps the high bit of each byte. Every step below works on the
  // low seven bits of a byte, so no carry or borrow crosses into the next.
  using V = std::uint64_t;
  static constexpr std::ptrdiff_t kSize = 8;
  static constexpr V kOnes = 0x0101010101010101ull;
  static constexpr V kHigh = 0x8080808080808080ull;
  static V load(const char* p) {
    V w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  static V zero(V y) { return ~(((y & ~kHigh) + ~kHigh) | y | ~kHigh); }
  static V eq(V v, char c) { return zero(v ^ (kOnes * static_cast<unsigned char>(c))); }
  static V control_or_high(V v) { return (v | ~((v & ~kHigh) + kOnes * (0x80 - 0x20))) & kHigh; }
  static V range(V v, char lo, char hi) {
    V low = v & ~kHigh;
    V from_lo = low + kOnes * static_cast<unsigned char>(0x80 - lo);
    V above_hi = low + kOnes * static_cast<unsigned char>(0x7F - hi);
    return from_lo & ~above_hi & ~v & kHigh;
  }
  static V lower(V v) { return v | (kOnes * 0x20); }
  static V any(V a, V b) { return a | b; }
  static V but(V a, V b) { return a & ~b; }
  static V flip(V a) { return a ^ kHigh; }
  static std::uint64_t bits(V m) { return m; }
  static std::ptrdiff_t first(std::uint64_t bits) {
    if constexpr (std::endian::native == std::endian::little) {
      return std::countr_zero(bits) / 8;
    } else {
      return std::countl_zero(bits) / 8;
    }
  }
};
#endif

using V = Ops::V;

// The first byte of [p, end) that the block mask or, past the last whole
// block, the byte test picks; end when none.
template <class Mask, class Byte>
EDGAR_XML_BLOCK_INLINE const char* find(const char* p, const char* end, Mask mask, Byte byte) {
  while (end - p >= Ops::kSize) {
    std::uint64_t hits = Ops::bits(mask(Ops::load(p)));
    if (hits != 0) return p + Ops::first(hits);
    p += Ops::kSize;
  }
  while (p != end && !byte(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// Control bytes other than TAB and LF (CR among them), and bytes >= 0x80:
// the bytes that the slow path of every content scan checks.
inline V checked(V v) { return Ops::but(Ops::control_or_high(v), Ops::any(Ops::eq(v, '\t'), Ops::eq(v, '\n'))); }

// Character data stops at < & ] and at checked bytes.
inline const char* text_end(const char* p, const char* end) {
  return find(
      p, end, [](V v) { return Ops::any(checked(v), Ops::any(Ops::eq(v, '<'), Ops::any(Ops::eq(v, '&'), Ops::eq(v, ']')))); },
      [](unsigned char c) { return (chars::kTable[c] & chars::kTextStop) != 0; });
}

// A comment, processing instruction or CDATA section stops at the byte that
// may begin its terminator and at checked bytes.
template <char Mark>
inline const char* markup_end(const char* p, const char* end) {
  constexpr std::uint8_t kClass = Mark == '-' ? chars::kCommentStop : Mark == '?' ? chars::kPiStop : chars::kCdataStop;
  static_assert(Mark == '-' || Mark == '?' || Mark == ']');
  return find(
      p, end, [](V v) { return Ops::any(checked(v), Ops::eq(v, Mark)); },
      [](unsigned char c) { return (chars::kTable[c] & kClass) != 0; });
}

// An attribute value quoted with Quote stops at Quote, & and <, and at
// every control byte (TAB, LF and CR become spaces) and byte >= 0x80.
template <char Quote>
inline const char* value_end(const char* p, const char* end) {
  constexpr char kOther = Quote == '"' ? '\'' : '"';
  return find(
      p, end,
      [](V v) { return Ops::any(Ops::control_or_high(v), Ops::any(Ops::eq(v, Quote), Ops::any(Ops::eq(v, '&'), Ops::eq(v, '<')))); },
      [](unsigned char c) { return c != kOther && (chars::kTable[c] & chars::kAttrStop) != 0; });
}

// The end of the run of plain ASCII name characters at p: letters, digits,
// '-', '.' and '_' (the colon and non-ASCII characters are left to the
// caller).
inline const char* name_end(const char* p, const char* end) {
  return find(
      p, end,
      [](V v) {
        // '-', '.' and the digits are one range but for '/'.
        V plain = Ops::any(Ops::any(Ops::range(Ops::lower(v), 'a', 'z'), Ops::but(Ops::range(v, '-', '9'), Ops::eq(v, '/'))),
                           Ops::eq(v, '_'));
        return Ops::flip(plain);
      },
      [](unsigned char c) { return !chars::kPlainName[c]; });
}

// The end of the run of spaces, TABs and LFs at p: indentation between tags.
inline const char* indentation_end(const char* p, const char* end) {
  return find(
      p, end, [](V v) { return Ops::flip(Ops::any(Ops::eq(v, ' '), Ops::any(Ops::eq(v, '\n'), Ops::eq(v, '\t')))); },
      [](unsigned char c) { return c != ' ' && c != '\n' && c != '\t'; });
}

// Whether the n bytes at a and at b are equal: sixteen, eight or four at a
// time, the last ones loaded again where they overlap; no byte outside either
// range is read.
inline bool equal(const char* a, const char* b, std::size_t n) {
  auto load8 = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n < 8) {
    if (n >= 4) {
      auto load4 = [](const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
      };
      return ((load4(a) ^ load4(b)) | (load4(a + n - 4) ^ load4(b + n - 4))) == 0;
    }
    unsigned diff = 0;
    for (std::size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
  }
  auto diff16 = [&](std::size_t i) { return (load8(a + i) ^ load8(b + i)) | (load8(a + i + 8) ^ load8(b + i + 8)); };
  if (n < 16) return ((load8(a) ^ load8(b)) | (load8(a + n - 8) ^ load8(b + n - 8))) == 0;
  // Long names (XBRL concepts run to 40 bytes and more): sixteen bytes a
  // step, the last sixteen overlapping.
  std::uint64_t diff = diff16(n - 16);
  for (std::size_t i = 0; i + 16 < n && diff == 0; i += 16) diff = diff16(i);
  return diff == 0;
}

// The same for 1 <= n <= 8 bytes where eight bytes can be read at a and at
// b: one load of each and a mask of the n bytes.
inline bool equal_short(const char* a, const char* b, std::size_t n) {
  std::uint64_t x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  unsigned rest = static_cast<unsigned>(8 - n) * 8;
  std::uint64_t mask = std::endian::native == std::endian::little ? ~std::uint64_t{0} >> rest : ~std::uint64_t{0} << rest;
  return ((x ^ y) & mask) == 0;
}

}  // namespace edgar::xml::blocks
