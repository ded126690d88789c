#include "transcode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// EDGAR_TRANSCODE_PORTABLE leaves out the vector blocks, for their checks.
#if defined(__SSE2__) && !defined(EDGAR_TRANSCODE_PORTABLE)
#define EDGAR_SSE2 1
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON) && !defined(EDGAR_TRANSCODE_PORTABLE)
#define EDGAR_NEON 1
#include <arm_neon.h>
#endif

namespace edgar::js {
namespace {

// Characters are copied as ASCII in blocks of this many, the rest one at a
// time; after a character beyond ASCII, one block's worth is done singly
// before blocks are tried again.
constexpr std::size_t kBlock = 16;

// The ASCII blocks at the start of in, copied to out; returns the units
// copied, a multiple of kBlock.
std::size_t ascii_blocks(const char16_t* in, std::size_t n, char* out) {
  std::size_t i = 0;
  for (; n - i >= kBlock; i += kBlock) {
#if defined(EDGAR_SSE2)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xff80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xffff) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
#elif defined(EDGAR_NEON)
    const uint16x8_t a = vld1q_u16(reinterpret_cast<const std::uint16_t*>(in + i));
    const uint16x8_t b = vld1q_u16(reinterpret_cast<const std::uint16_t*>(in + i + 8));
    if (vmaxvq_u16(vorrq_u16(a, b)) >= 0x80) break;
    vst1q_u8(reinterpret_cast<std::uint8_t*>(out + i), vcombine_u8(vmovn_u16(a), vmovn_u16(b)));
#else
    char16_t high = 0;
    for (std::size_t k = 0; k < kBlock; ++k) high |= in[i + k];
    if (high >= 0x80) break;
    for (std::size_t k = 0; k < kBlock; ++k) out[i + k] = static_cast<char>(in[i + k]);
#endif
  }
  return i;
}

std::size_t ascii_blocks(const unsigned char* in, std::size_t n, char* out) {
  std::size_t i = 0;
  for (; n - i >= kBlock; i += kBlock) {
#if defined(EDGAR_SSE2)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (_mm_movemask_epi8(a) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
#elif defined(EDGAR_NEON)
    const uint8x16_t a = vld1q_u8(in + i);
    if (vmaxvq_u8(a) >= 0x80) break;
    vst1q_u8(reinterpret_cast<std::uint8_t*>(out + i), a);
#else
    unsigned char high = 0;
    for (std::size_t k = 0; k < kBlock; ++k) high |= in[i + k];
    if (high >= 0x80) break;
    std::memcpy(out + i, in + i, kBlock);
#endif
  }
  return i;
}

char* put2(char* out, std::uint32_t c) {
  out[0] = static_cast<char>(0xc0 | (c >> 6));
  out[1] = static_cast<char>(0x80 | (c & 0x3f));
  return out + 2;
}

char* put3(char* out, std::uint32_t c) {
  out[0] = static_cast<char>(0xe0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
  out[2] = static_cast<char>(0x80 | (c & 0x3f));
  return out + 3;
}

}  // namespace

std::size_t latin1_to_utf8(const unsigned char* in, std::size_t n, char* out) {
  char* const start = out;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t copied = ascii_blocks(in + i, n - i, out);
    i += copied;
    out += copied;
    for (const std::size_t stop = std::min(n, i + kBlock); i < stop; ++i) {
      const unsigned char c = in[i];
      if (c < 0x80) {
        *out++ = static_cast<char>(c);
      } else {
        out = put2(out, c);
      }
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t utf16_to_utf8(const char16_t* in, std::size_t n, char* out) {
  char* const start = out;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t copied = ascii_blocks(in + i, n - i, out);
    i += copied;
    out += copied;
    for (const std::size_t stop = std::min(n, i + kBlock); i < stop;) {
      const std::uint32_t c = in[i++];
      if (c < 0x80) {
        *out++ = static_cast<char>(c);
      } else if (c < 0x800) {
        out = put2(out, c);
      } else if (c < 0xd800 || c > 0xdfff) {
        out = put3(out, c);
      } else if (c <= 0xdbff && i < n && in[i] >= 0xdc00 && in[i] <= 0xdfff) {
        const std::uint32_t cp = 0x10000 + ((c - 0xd800) << 10) + (in[i++] - 0xdc00);
        out[0] = static_cast<char>(0xf0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out[3] = static_cast<char>(0x80 | (cp & 0x3f));
        out += 4;
      } else {
        out = put3(out, 0xfffd);
      }
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace edgar::js
