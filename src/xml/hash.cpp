/*
 * Hashes a byte string under a random 128-bit key that all calls in the process share. The call
 * operator folds the input into four state words eight bytes at a time, adds a final word, then
 * mixes the state down to one value. Results depend on the key, so they must not be stored for
 * another run.
 */
#include "xml/hash.h"

#include <cstdint>
#include <random>

namespace edgar::xml {
namespace {

struct Key {
  std::uint64_t k0, k1;
};

// Drawn on first use; never written again.
const Key& process_key() {
  static const Key key = [] {
    std::random_device rd;
    auto word = [&rd] { return (static_cast<std::uint64_t>(rd()) << 32) ^ rd(); };
    return Key{word(), word()};
  }();
  return key;
}

// b must be from 1 to 63: at 0 the right shift would be by 64, which is undefined.
inline std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

inline void round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
  v0 += v1;
  v1 = rotl(v1, 13);
  v1 ^= v0;
  v0 = rotl(v0, 32);
  v2 += v3;
  v3 = rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = rotl(v1, 17);
  v1 ^= v2;
  v2 = rotl(v2, 32);
}

// Little-endian load byte by byte: no alignment or endianness assumptions.
inline std::uint64_t load64(const unsigned char* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

// SipHash-1-3.
std::size_t KeyedHash::operator()(std::string_view s) const {
  const Key& key = process_key();
  std::uint64_t v0 = 0x736f6d6570736575ull ^ key.k0;
  std::uint64_t v1 = 0x646f72616e646f6dull ^ key.k1;
  std::uint64_t v2 = 0x6c7967656e657261ull ^ key.k0;
  std::uint64_t v3 = 0x7465646279746573ull ^ key.k1;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t n = s.size();
  std::size_t full = n & ~static_cast<std::size_t>(7);
  for (std::size_t i = 0; i < full; i += 8) {
    std::uint64_t m = load64(p + i, 8);
    v3 ^= m;
    round(v0, v1, v2, v3);
    v0 ^= m;
  }
  // At most 7 bytes are left, so they stay clear of the top byte, which takes the length modulo
  // 256: for n = 11, full is 8, three bytes fill the low 24 bits and 11 goes on top.
  std::uint64_t last = (static_cast<std::uint64_t>(n) << 56) | load64(p + full, n - full);
  v3 ^= last;
  round(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xff;
  round(v0, v1, v2, v3);
  round(v0, v1, v2, v3);
  round(v0, v1, v2, v3);
  return static_cast<std::size_t>(v0 ^ v1 ^ v2 ^ v3);
}

}  // namespace edgar::xml
