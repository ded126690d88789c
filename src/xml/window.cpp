/*
 * Serves a long text through a buffer that slides forward: bytes before the caller's place are
 * dropped, the rest moves to the front and the source fills the space behind it. A refill can move
 * the text, so callers must go on from the pointer it returns. The position of the dropped text is
 * accumulated, so places in the window can still be reported from the document's start.
 */
#include "xml/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace edgar::xml {

std::size_t StringSource::read(char* out, std::size_t room) {
  // A piece ends at a character boundary: past the sequence that its size
  // would cut, or before it when the room is too small (bytes that are not
  // UTF-8 end a piece anywhere).
  auto continues = [&](std::size_t i) { return (static_cast<unsigned char>(text_[next_ + i]) & 0xC0) == 0x80; };
  const std::size_t left = text_.size() - next_;
  std::size_t n = std::min(piece_, left);
  for (std::size_t i = 0; i < 3 && n < left && continues(n); ++i) ++n;
  // With "abc" and a three-byte character, a piece of 4 grows to 6; if room is 5, the cut steps
  // back to 3.
  if (n > room) {
    n = room;
    std::size_t cut = n;
    while (cut > 0 && n - cut < 3 && continues(cut)) --cut;
    if (!continues(cut)) n = cut;
  }
  std::memcpy(out, text_.data() + next_, n);
  next_ += n;
  return n;
}

void Window::Free::operator()(char* p) const noexcept { std::free(p); }

Window::Window(TextSource& source, std::size_t size) : source_(source), size_wanted_(std::max(size, kMinRoom)) {
  refill(nullptr, size_wanted_);
}

const char* Window::refill(const char* from, std::size_t want) {
  const std::size_t drop = from == nullptr ? 0 : static_cast<std::size_t>(from - data_);
  const std::size_t keep = size_ - drop;
  // Must run before the bytes are moved, since dropped views the part of the buffer that the move
  // overwrites.
  if (drop > 0) {
    std::string_view dropped(data_, drop);
    if (at_start_) {
      base_ = document_position(dropped, drop);
      at_start_ = false;
    } else {
      base_.advance(dropped);
    }
  }
  // Even when everything is kept, 16 free bytes remain, so the next character fits.
  const std::size_t capacity = std::max({want, keep + kMinRoom, size_wanted_});
  if (head_kept_ && head_ == nullptr && (drop > 0 || capacity > capacity_)) {
    // The head stays where it is; the window moves to a buffer of its own.
    Buffer fresh(static_cast<char*>(std::malloc(capacity)));
    if (fresh == nullptr) throw std::bad_alloc();
    if (keep > 0) std::memcpy(fresh.get(), data_ + drop, keep);
    head_ = std::move(buffer_);
    buffer_ = std::move(fresh);
    capacity_ = capacity;
  } else {
    if (drop > 0 && keep > 0) std::memmove(buffer_.get(), data_ + drop, keep);
    if (capacity > capacity_) {
      char* grown = static_cast<char*>(std::realloc(buffer_.get(), capacity));
      if (grown == nullptr) throw std::bad_alloc();
      (void)buffer_.release();
      buffer_.reset(grown);
      capacity_ = capacity;
    }
  }
  data_ = buffer_.get();
  size_ = keep;
  while (size_ < capacity_ && !source_.exhausted()) {
    std::size_t n = source_.read(data_ + size_, capacity_ - size_);
    if (n == 0) break;
    size_ += n;
  }
  return data_;
}

const char* Window::read_rest(const char* from) {
  while (!complete()) from = refill(from, 2 * static_cast<std::size_t>(end() - from) + size_wanted_);
  return from;
}

std::string Window::position(const char* at) const {
  std::string_view text(data_, size_);
  const auto offset = static_cast<std::size_t>(at - data_);
  if (at_start_) return document_position(text, offset).text();
  Position p = base_;
  p.advance(text.substr(0, std::min(offset, text.size())));
  return p.text();
}

}  // namespace edgar::xml
