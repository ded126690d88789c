// The short strings of one call, by their bytes, so that a text that recurs
// (a unit, a date, a context's entity copied into every fact) becomes one
// JavaScript string instead of one per occurrence: strings are values in
// JavaScript, so sharing one is not visible, and every string not made is
// neither allocated nor copied by the garbage collector. The table is a
// fixed number of slots, each holding the last text that hashed to it; the
// environment keeps it for later calls, and a slot counts only for the call
// that stamped it, so a call never sees another call's handles.
#pragma once

#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "xml/document.h"

namespace edgar::js {

class StringCache {
 public:
  // Longer texts are rarely repeated and cost as much to compare as to copy.
  static constexpr std::size_t kMaxBytes = 48;

  struct Slot {
    std::uint32_t stamp;
    std::uint32_t size;
    napi_value value;
    char bytes[kMaxBytes];
  };

  // Starts a call, or a batch of it whose handles are gone: the slots
  // stamped before no longer count.
  void start();

  // For a text of at most kMaxBytes: the string made for the same text
  // earlier in this call, or null and the slot in which to remember it.
  napi_value find(std::string_view text, Slot*& slot);
  void remember(Slot* slot, std::string_view text, napi_value value);

 private:
  // Small enough to stay in the first-level cache between the lookups of a
  // call, which matters more than the repeats that a larger table would
  // catch.
  static constexpr std::size_t kSlots = 512;
  std::uint32_t stamp_ = 0;  // of the current call; no slot has 0 stamped
  Slot slots_[kSlots]{};
};

// The strings of texts that recur through one call more often than the
// small table can keep them (the context ids that facts name): all of them,
// up to kMost texts and kMostBytes of their bytes. A lookup looks at no
// more than kProbes places: a text that a crafted document makes collide
// with others is simply made again, as an unshared text is, so a fast hash
// without a key is safe here.
class RecurringStrings {
 public:
  // Context ids are often long (a period, axes and members spelt out); a
  // text costs less to hash than to make, however long, but kept keys are
  // limited.
  static constexpr std::size_t kMaxBytes = 1024;

  // Where a text was looked for: its hash and the place it may be added.
  struct Place {
    std::uint32_t hash;
    std::size_t at;  // npos when the text cannot be added
  };

  // For a text of at most kMaxBytes: the string made for it earlier in this
  // call, or null.
  napi_value find(std::string_view text, Place& place) const;
  void add(const Place& place, std::string_view text, napi_value value);

 private:
  static constexpr std::size_t kMost = std::size_t{1} << 16;
  static constexpr std::size_t kMostBytes = std::size_t{1} << 24;
  static constexpr std::size_t kProbes = 8;
  struct Entry {
    std::uint32_t hash;
    std::uint32_t size;
    const char* bytes;  // null for an empty place
    napi_value value;
  };
  void grow();

  std::vector<Entry> entries_;  // a power of two of them, or none
  std::size_t count_ = 0;
  std::size_t bytes_ = 0;
  xml::Arena texts_;  // the entries' bytes
};

}  // namespace edgar::js
