#include "string_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace edgar::js {
namespace {

std::uint64_t word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The n bytes at p (0 < n < 8) as one number: two overlapping halves, or
// the first, middle and last byte, which together cover every byte, so
// texts of one length are equal exactly when these numbers are.
std::uint64_t short_word(const char* p, std::size_t n) {
  if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    return (std::uint64_t{a} << 32) | b;
  }
  auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
  return (byte(0) << 16) | (byte(n >> 1) << 8) | byte(n - 1);
}

std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 31);
}

std::uint64_t hash(const char* p, std::size_t n) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull * (n + 1);
  if (n < 8) return n == 0 ? h : mix(h, short_word(p, n));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) h = mix(h, word(p + i));
  // The rest as the last eight bytes, overlapping the word before.
  return i == n ? h : mix(h, word(p + n - 8));
}

// a and b both n bytes long.
bool same(const char* a, const char* b, std::size_t n) {
  if (n < 8) return n == 0 || short_word(a, n) == short_word(b, n);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    if (word(a + i) != word(b + i)) return false;
  }
  return i == n || word(a + n - 8) == word(b + n - 8);
}

}  // namespace

void StringCache::start() {
  if (++stamp_ == 0) {
    // After 2^32 calls: no slot may look stamped by the new call.
    for (Slot& s : slots_) s.stamp = 0;
    stamp_ = 1;
  }
}

napi_value StringCache::find(std::string_view text, Slot*& slot) {
  const char* p = text.data();
  std::size_t n = text.size();
  slot = &slots_[static_cast<std::size_t>(hash(p, n) >> 40) % kSlots];
  if (slot->stamp == stamp_ && slot->size == n && same(slot->bytes, p, n)) return slot->value;
  return nullptr;
}

void StringCache::remember(Slot* slot, std::string_view text, napi_value value) {
  slot->stamp = stamp_;
  slot->size = static_cast<std::uint32_t>(text.size());
  slot->value = value;
  if (!text.empty()) std::memcpy(slot->bytes, text.data(), text.size());
}

napi_value RecurringStrings::find(std::string_view text, Place& place) const {
  place.hash = static_cast<std::uint32_t>(hash(text.data(), text.size()) >> 32);
  place.at = std::string_view::npos;
  if (entries_.empty()) return nullptr;
  std::size_t mask = entries_.size() - 1;
  for (std::size_t k = 0; k < kProbes; ++k) {
    std::size_t at = (place.hash + k) & mask;
    const Entry& e = entries_[at];
    if (e.bytes == nullptr) {
      place.at = at;
      return nullptr;
    }
    if (e.hash == place.hash && e.size == text.size() && same(e.bytes, text.data(), text.size())) return e.value;
  }
  return nullptr;
}

void RecurringStrings::add(const Place& place, std::string_view text, napi_value value) {
  if (count_ >= kMost || bytes_ + text.size() > kMostBytes) return;
  // Kept at most half full, so that probes stay short.
  if ((count_ + 1) * 2 > entries_.size()) {
    grow();
    Place again;
    find(text, again);
    if (again.at != std::string_view::npos) add(again, text, value);
    return;
  }
  if (place.at == std::string_view::npos) return;
  const char* bytes = text.empty() ? "" : static_cast<const char*>(std::memcpy(texts_.allocate(text.size(), 1), text.data(), text.size()));
  entries_[place.at] = Entry{place.hash, static_cast<std::uint32_t>(text.size()), bytes, value};
  ++count_;
  bytes_ += text.size();
}

void RecurringStrings::grow() {
  std::size_t size = std::max<std::size_t>(64, entries_.size() * 2);
  std::vector<Entry> old = std::exchange(entries_, std::vector<Entry>(size));
  std::size_t mask = entries_.size() - 1;
  count_ = 0;
  for (const Entry& e : old) {
    if (e.bytes == nullptr) continue;
    for (std::size_t k = 0; k < kProbes; ++k) {
      Entry& into = entries_[(e.hash + k) & mask];
      if (into.bytes == nullptr) {
        into = e;
        ++count_;
        break;
      }
    }
  }
}

}  // namespace edgar::js
