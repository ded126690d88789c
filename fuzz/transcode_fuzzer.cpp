// The argument's conversions to UTF-8 against a plain one-character-at-a-time
// encoder: the first byte chooses Latin-1 or UTF-16 input, the rest is the
// input (two bytes per UTF-16 unit). Built once with the vector blocks and
// once with the portable ones (EDGAR_TRANSCODE_PORTABLE), so that both
// copies of the ASCII path are checked. The output buffer is exactly the
// worst case, so a write past it is an address sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "transcode.h"

namespace {

void put(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

std::string expected_utf16(const char16_t* in, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t c = in[i];
    const bool lead = c >= 0xd800 && c <= 0xdbff;
    if (lead && i + 1 < n && in[i + 1] >= 0xdc00 && in[i + 1] <= 0xdfff) {
      put(out, 0x10000 + ((c - 0xd800) << 10) + (in[++i] - 0xdc00));
    } else {
      put(out, c >= 0xd800 && c <= 0xdfff ? 0xfffd : c);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool utf16 = data[0] & 1;
  ++data;
  --size;
  std::string want;
  std::unique_ptr<char[]> out;
  std::size_t got = 0;
  if (utf16) {
    const std::size_t n = size / 2;
    std::unique_ptr<char16_t[]> in(new char16_t[n]);
    std::memcpy(in.get(), data, n * 2);
    want = expected_utf16(in.get(), n);
    out.reset(new char[n * 3]);
    got = edgar::js::utf16_to_utf8(in.get(), n, out.get());
  } else {
    for (std::size_t i = 0; i < size; ++i) put(want, data[i]);
    out.reset(new char[size * 2]);
    got = edgar::js::latin1_to_utf8(data, size, out.get());
  }
  if (got != want.size() || std::memcmp(out.get(), want.data(), got) != 0) std::abort();
  return 0;
}
