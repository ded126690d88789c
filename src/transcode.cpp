#include "transcode.h"

#include <cstdint>
#include <cstring>

namespace edgar::js {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
// Bits that are zero in four UTF-16 units below U+0080 held in one word.
constexpr std::uint64_t kNotAscii16 = 0xff80ff80ff80ff80ull;

std::uint64_t load64(const void* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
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
    if (n - i >= 8 && (load64(in + i) & kHighBits) == 0) {
      std::memcpy(out, in + i, 8);
      out += 8;
      i += 8;
      continue;
    }
    const std::size_t stop = n - i >= 8 ? i + 8 : n;
    for (; i < stop; ++i) {
      const unsigned char c = in[i];
      if (c < 0x80) {
        *out++ = static_cast<char>(c);
      } else {
        out[0] = static_cast<char>(0xc0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3f));
        out += 2;
      }
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t utf16_to_utf8(const char16_t* in, std::size_t n, char* out) {
  char* const start = out;
  std::size_t i = 0;
  while (i < n) {
    if (n - i >= 8 && ((load64(in + i) | load64(in + i + 4)) & kNotAscii16) == 0) {
      // The compiler turns these into a few packing instructions.
      for (std::size_t k = 0; k < 8; ++k) out[k] = static_cast<char>(in[i + k]);
      out += 8;
      i += 8;
      continue;
    }
    const std::uint32_t c = in[i++];
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      out[0] = static_cast<char>(0xc0 | (c >> 6));
      out[1] = static_cast<char>(0x80 | (c & 0x3f));
      out += 2;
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
  return static_cast<std::size_t>(out - start);
}

}  // namespace edgar::js
