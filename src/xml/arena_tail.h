// A list of records whose length is known only once it is complete (the
// attributes of a tag), written straight into the free end of the arena's
// current block, where keep() then allocates it without a copy. When the
// block lacks room the list moves to a buffer of its own and keep() copies
// it into the arena. Nothing else may be allocated from the arena between
// start() and keep() unless detach() comes first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "xml/document.h"

namespace edgar::xml {

template <class T>
class ArenaTail {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

 public:
  void start(const Arena& arena) {
    std::size_t bytes = 0;
    data_ = static_cast<T*>(arena.free_space(alignof(T), bytes));
    cap_ = data_ == nullptr ? 0 : bytes / sizeof(T);
    size_ = 0;
  }
  void clear() { size_ = 0; }
  // The next record, uninitialised.
  T& push() {
    if (size_ == cap_) spill();
    return data_[size_++];
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  std::span<T> items() { return std::span<T>(data_, size_); }
  // Allocates the list in the arena with room for one Tail record right
  // after it (one allocation for both); not for an empty list.
  template <class Tail>
  T* keep(Arena& arena, Tail*& tail) {
    static_assert(alignof(Tail) <= alignof(T) && sizeof(T) % alignof(Tail) == 0);
    auto* out = static_cast<T*>(arena.allocate(size_ * sizeof(T) + sizeof(Tail), alignof(T)));
    tail = reinterpret_cast<Tail*>(out + size_);
    // Elsewhere when the list was spilled to its buffer, or when the block
    // had room for the list but not for the tail (the old block stays
    // allocated, so the list is still there to copy).
    if (out != data_) {
      std::memcpy(static_cast<void*>(out), data_, size_ * sizeof(T));
    }
    return out;
  }

  // Moves the list to its own buffer, for when something else is about to
  // be allocated from the arena.
  void detach() {
    if (data_ != spill_.data()) move_to_buffer(std::max<std::size_t>(16, 2 * size_));
  }

 private:
  void spill() { move_to_buffer(std::max<std::size_t>(16, 2 * cap_)); }
  // Into the buffer, which is made at least cap records large.
  void move_to_buffer(std::size_t cap) {
    if (data_ == spill_.data() || spill_.size() < cap) {
      std::vector<T> bigger(std::max(cap, spill_.size()));
      if (size_ != 0) std::memcpy(static_cast<void*>(bigger.data()), data_, size_ * sizeof(T));
      spill_ = std::move(bigger);
    } else if (size_ != 0) {
      std::memcpy(static_cast<void*>(spill_.data()), data_, size_ * sizeof(T));
    }
    data_ = spill_.data();
    cap_ = spill_.size();
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t cap_ = 0;
  std::vector<T> spill_;
};

}  // namespace edgar::xml
