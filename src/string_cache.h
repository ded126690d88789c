// The JavaScript strings already made in one call, so that a text that
// comes again gets the same string instead of a new one.
//
// Filings repeat texts a lot: each XBRL fact carries a copy of its
// context, whose texts are the same views into the document for every fact
// of that context, and codes such as "SH", "SOLE" or "USD" recur in every
// record. Strings are immutable values in JavaScript, so sharing one
// between properties cannot be observed; it spares V8 the allocation and
// its garbage collector the copying.
//
// Short texts are found by content (kept in the entry itself); longer ones
// by where they lie, which is exact because every text a call converts is a
// view that stays valid and unchanged until the call ends. The table is
// direct-mapped: a colliding text replaces the entry, so a lookup costs
// one probe whatever the input, and the table's size is bounded.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace edgar::js {

template <class Value>
class StringCache {
 public:
  // The cached value for text, or nullptr; slot receives where to store
  // a new one with put().
  Value find(std::string_view text, std::size_t& slot) {
    if (entries_.empty()) entries_.resize(kFirstSize);
    Key k = key(text);
    slot = index(k);
    const Entry& e = entries_[slot];
    if (e.value != nullptr && e.key.a == k.a && e.key.b == k.b && e.key.size == k.size) return e.value;
    return nullptr;
  }

  void put(std::string_view text, std::size_t slot, Value value) {
    // Grow once the strings made outnumber the entries well, so that small
    // calls stay small and large ones keep a useful hit rate.
    if (++made_ > 2 * entries_.size() && entries_.size() < kMaxSize) {
      entries_.assign(entries_.size() * 4, Entry{});
      made_ = 0;
      Key k = key(text);
      slot = index(k);
    }
    entries_[slot] = Entry{key(text), value};
  }

 private:
  static constexpr std::size_t kShort = 16;
  static constexpr std::size_t kFirstSize = 256;
  static constexpr std::size_t kMaxSize = 1 << 16;

  // Up to kShort bytes: the bytes themselves; longer: the address. The
  // two never meet, since the size tells them apart.
  struct Key {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::size_t size = 0;
  };
  struct Entry {
    Key key;
    Value value = nullptr;
  };

  static Key key(std::string_view text) {
    Key k;
    k.size = text.size();
    if (text.size() <= kShort) {
      char bytes[kShort] = {};
      if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
      std::memcpy(&k.a, bytes, 8);
      std::memcpy(&k.b, bytes + 8, 8);
    } else {
      k.a = reinterpret_cast<std::uintptr_t>(text.data());
    }
    return k;
  }
  std::size_t index(const Key& k) const {
    std::uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b * 0xC2B2AE3D27D4EB4Full) ^ (k.size * 0x165667B19E3779F9ull);
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (entries_.size() - 1);
  }

  std::vector<Entry> entries_;
  std::size_t made_ = 0;
};

}  // namespace edgar::js
