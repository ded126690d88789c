// parse_document: a strict, non-validating, namespace-aware XML 1.0 reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/node.h"

namespace edgar::xml {

// Bump allocator for the nodes, attributes and rewritten text of one
// document. Everything it holds is trivially destructible.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  Arena(Arena&&) = default;
  Arena& operator=(Arena&&) = default;

  void* allocate(std::size_t bytes, std::size_t align) {
    std::size_t pad = (align - (reinterpret_cast<std::uintptr_t>(cursor_) & (align - 1))) & (align - 1);
    if (cursor_ == nullptr || bytes > left_ || pad > left_ - bytes) return allocate_in_new_block(bytes, align);
    char* out = cursor_ + pad;
    cursor_ = out + bytes;
    left_ -= pad + bytes;
    return out;
  }
  // Sets the size of the next block, for a caller that can estimate what it
  // will need (one block per document is the cheapest).
  void size_next_block(std::size_t bytes) { next_block_ = bytes; }

  // Where an allocation of this alignment would begin, and how many bytes
  // the current block has from there; null when there is no block yet.
  void* free_space(std::size_t align, std::size_t& bytes) const {
    if (cursor_ == nullptr) return nullptr;
    std::size_t pad = (align - (reinterpret_cast<std::uintptr_t>(cursor_) & (align - 1))) & (align - 1);
    bytes = pad > left_ ? 0 : left_ - pad;
    return cursor_ + pad;
  }

  template <class T>
  T* make_array(std::size_t n) {
    return static_cast<T*>(allocate(sizeof(T) * n, alignof(T)));
  }
  // Copies the bytes into the arena and returns a view of the copy.
  std::string_view copy(std::string_view s);

  // A point to come back to: rewind() releases everything allocated since.
  struct Mark {
    std::size_t block;
    char* cursor;
    std::size_t left;
  };
  Mark mark() const { return Mark{blocks_.size(), cursor_, left_}; }
  void rewind(const Mark& m);

 private:
  // A block owns its bytes; on release they go to the thread's spare
  // block when small enough (arena.cpp), else back to the allocator.
  struct Block {
    Block(char* d, std::size_t s) : data(d), size(s) {}
    Block(Block&& o) noexcept : data(o.data), size(o.size) { o.data = nullptr; }
    Block& operator=(Block&& o) noexcept {
      if (this != &o) {
        release(data, size);
        data = o.data;
        size = o.size;
        o.data = nullptr;
      }
      return *this;
    }
    ~Block() { release(data, size); }
    char* data;
    std::size_t size;
  };
  static char* new_block(std::size_t& size);
  static void release(char* data, std::size_t size) noexcept;
  void* allocate_in_new_block(std::size_t bytes, std::size_t align);
  std::vector<Block> blocks_;
  char* cursor_ = nullptr;
  std::size_t left_ = 0;
  std::size_t next_block_ = 64 * 1024;
};

class Document {
 public:
  Document() = default;
  Document(Document&&) = default;
  Document& operator=(Document&&) = default;

  // The document node; its children are the root element plus any comments
  // and processing instructions around it.
  const Node& document_node() const { return *document_; }
  const Node& root() const { return *root_; }

 private:
  friend class Parser;
  Arena arena_;
  // What must outlive a rewind of arena_: rewritten text and the shared
  // namespace records.
  Arena kept_;
  Node* document_ = nullptr;
  Node* root_ = nullptr;
};

// Either a parsed document or the reader's message.
struct ParseResult {
  bool ok = false;
  Document document;
  std::string error;
};

// Which nodes the tree keeps. The lookups see an element's child elements
// and its first child node, and the readers start at the root element; the
// other text, comment and processing-instruction nodes are checked but not
// stored unless every node is asked for (the tree dump does).
enum class Nodes : std::uint8_t { observable, all };

// Parses the whole text. The text must outlive the returned document: names
// and unrewritten text are views into it.
ParseResult parse_document(std::string_view text, Nodes nodes = Nodes::observable);

// Takes each child element of the root as soon as it closes. The root is
// passed with its name, attributes and declarations but without children;
// the child's subtree is complete. Its nodes are released when the call
// returns, but every view it hands out (names, text, attribute values)
// stays valid as long as the returned document.
class RootChildReader {
 public:
  virtual void read(const Node& root, const Node& child) = 0;
  // Asked when a child of the root opens (its name, namespace and
  // attributes known): whether to keep every text node inside it, for a
  // reader that wants mixed content whole rather than what lookups see.
  virtual bool keeps_every_node(const Node& /*child*/) const { return false; }

 protected:
  ~RootChildReader() = default;
};

// Parses the whole text, handing each child element of the root to reader
// as it closes. The whole text is checked as by parse_document: a failure
// anywhere makes the result a failure, whatever the reader saw before it.
ParseResult parse_document(std::string_view text, RootChildReader& reader);

// Takes the child elements (the rows) of chosen children of the root as
// each closes, and releases their nodes; the rest of the tree is kept
// whole. A streamed child keeps no child element: every one is a row, and
// only a leading text can remain its first child. Views stay valid as long
// as the returned document.
class RowReader {
 public:
  // Asked when each child of the root opens (its name, namespace and
  // attributes known): whether its rows are streamed.
  virtual bool streams_rows(const Node& child) = 0;
  // parent is the streamed child, open; row's subtree is complete.
  virtual void read_row(const Node& parent, const Node& row) = 0;

 protected:
  ~RowReader() = default;
};

// Parses the whole text, handing the rows of the children that reader
// streams to it as they close.
ParseResult parse_document(std::string_view text, RowReader& reader);

class TextSource;

// The same, reading the text from source a window at a time: the text
// before the open child of the root is dropped, so every view that reader
// is handed (but those of the root element) is valid only until its read
// returns, and the returned document is empty. Results and faults are those
// of a parse of the whole text. window_size is the window's usual size; a
// child larger than that is read on a window as large as it needs.
ParseResult parse_document(TextSource& source, RootChildReader& reader, std::size_t window_size);

}  // namespace edgar::xml
