#include "transcode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace edgar::js {
namespace {

// Characters are copied as ASCII in blocks of this many, the rest one at a
// time; after a character beyond ASCII, one block's worth is done singly
// before blocks are tried again.
constexpr std::size_t kBlock = 16;

std::uint64_t load64(const void* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// GCC's and clang's vector types, which they compile to SSE2 on x64 and NEON
// on Arm (and to plain words elsewhere); EDGAR_TRANSCODE_PORTABLE leaves
// them out, so that the fuzzer checks the loop that other compilers get.
#if defined(__GNUC__) && !defined(EDGAR_TRANSCODE_PORTABLE)
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U8x16 = std::uint8_t __attribute__((vector_size(16)));

// Sixteen ASCII units as bytes: the low byte of each.
U8x16 narrow(U16x8 a, U16x8 b) {
  U8x16 lo, hi;
  std::memcpy(&lo, &a, sizeof lo);
  std::memcpy(&hi, &b, sizeof hi);
  if constexpr (std::endian::native == std::endian::little) {
    return __builtin_shufflevector(lo, hi, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  } else {
    return __builtin_shufflevector(lo, hi, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  }
}
#endif

// The ASCII blocks at the start of in, copied to out; returns the units
// copied, a multiple of kBlock.
std::size_t ascii_blocks(const char16_t* in, std::size_t n, char* out) {
  std::size_t i = 0;
  for (; n - i >= kBlock; i += kBlock) {
#if defined(__GNUC__) && !defined(EDGAR_TRANSCODE_PORTABLE)
    U16x8 a, b;
    std::memcpy(&a, in + i, sizeof a);
    std::memcpy(&b, in + i + 8, sizeof b);
    const U16x8 high = (a | b) & 0xff80;
    std::uint64_t words[2];
    std::memcpy(words, &high, sizeof words);
    if ((words[0] | words[1]) != 0) break;
    const U8x16 bytes = narrow(a, b);
    std::memcpy(out + i, &bytes, sizeof bytes);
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
    if (((load64(in + i) | load64(in + i + 8)) & 0x8080808080808080ull) != 0) break;
    std::memcpy(out + i, in + i, kBlock);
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

// One scan for both inputs: for Latin-1 bytes the compiler keeps only the
// first two cases.
template <class Unit>
std::size_t to_utf8(const Unit* in, std::size_t n, char* out) {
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

}  // namespace

std::size_t latin1_to_utf8(const unsigned char* in, std::size_t n, char* out) { return to_utf8(in, n, out); }

std::size_t utf16_to_utf8(const char16_t* in, std::size_t n, char* out) { return to_utf8(in, n, out); }

}  // namespace edgar::js
