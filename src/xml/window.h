// A streamed document's text held a window at a time: the reader needs
// only the child of the root it is reading, so the text before it is
// dropped and the text after it read on demand.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "xml/position.h"

namespace edgar::xml {

// Where the UTF-8 text of a document read in windows comes from.
class TextSource {
 public:
  // Writes the bytes that follow those read so far, at most room of them
  // and ending at a character boundary, and returns how many; 0 when the
  // text has ended or the next character does not fit (16 bytes of room
  // always fit one).
  virtual std::size_t read(char* out, std::size_t room) = 0;
  // Whether there is nothing more to read (or the source cannot read on).
  virtual bool exhausted() const = 0;

 protected:
  ~TextSource() = default;
};

// A text in memory as a source, in pieces of at most `piece` bytes.
class StringSource final : public TextSource {
 public:
  explicit StringSource(std::string_view text, std::size_t piece = std::string_view::npos)
      : text_(text), piece_(piece) {}
  std::size_t read(char* out, std::size_t room) override;
  bool exhausted() const override { return next_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t piece_;
  std::size_t next_ = 0;
};

class Window {
 public:
  // The least room a window is given beyond the bytes it keeps.
  static constexpr std::size_t kMinRoom = 16;

  // size: the bytes the window is refilled to while children are small.
  Window(TextSource& source, std::size_t size);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  std::size_t size() const { return size_wanted_; }
  // Whether the window reaches the end of the text.
  bool complete() const { return source_.exhausted(); }

  // The text before from is no longer referred to: drops it, keeps the
  // bytes from there on and reads on until the window holds at least want
  // bytes from from (or the text ends). Returns the new place of from's
  // byte, the window's first.
  const char* refill(const char* from, std::size_t want);
  // Reads until the window holds the rest of the text.
  const char* read_rest(const char* from);
  // The bytes read so far stay where they are until the window is
  // destroyed (the root element's name, attributes and declarations are
  // views into them).
  void keep_head() { head_kept_ = true; }

  // "line:column" of a byte in the window, counted from the document's
  // start.
  std::string position(const char* at) const;

 private:
  // Buffers from malloc: a large one grows by realloc, which moves its
  // pages rather than holding them twice.
  struct Free {
    void operator()(char* p) const noexcept;
  };
  using Buffer = std::unique_ptr<char, Free>;

  TextSource& source_;
  std::size_t size_wanted_;
  Buffer buffer_;
  Buffer head_;  // the first buffer, once the window has left it
  bool head_kept_ = false;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  // Where data_[0] stands in the document; at_start_ while it is the
  // document's first byte (a byte order mark there is not counted).
  Position base_;
  bool at_start_ = true;
};

}  // namespace edgar::xml
