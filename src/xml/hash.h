// A keyed hash for tables whose keys come from the document (ids, names,
// namespace prefixes). The standard library's string hash has a fixed seed,
// so a crafted filing could make every key collide and turn each lookup into
// a scan; SipHash with a key drawn once per process rules that out.
#pragma once

#include <cstddef>
#include <string_view>

namespace edgar::xml {

struct KeyedHash {
  // Not noexcept on purpose: libstdc++ then keeps each node's hash code, so
  // rehashes and bucket walks compare codes instead of hashing keys again.
  std::size_t operator()(std::string_view s) const;
};

}  // namespace edgar::xml
