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

}  // namespace edgar::js
