// parse_document: a strict, non-validating, namespace-aware XML 1.0 reader.
#pragma once

#include <cstddef>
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

  void* allocate(std::size_t bytes, std::size_t align);
  // Sets the size of the next block, for a caller that can estimate what it
  // will need (one block per document is the cheapest).
  void size_next_block(std::size_t bytes) { next_block_ = bytes; }

  template <class T>
  T* make_array(std::size_t n) {
    return static_cast<T*>(allocate(sizeof(T) * n, alignof(T)));
  }
  // Copies the bytes into the arena and returns a view of the copy.
  std::string_view copy(std::string_view s);

 private:
  struct FreeBlock {
    void operator()(char* p) const noexcept;
  };
  static char* new_block(std::size_t& size);
  std::vector<std::unique_ptr<char, FreeBlock>> blocks_;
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
  Node* document_ = nullptr;
  Node* root_ = nullptr;
};

// Either a parsed document or the reader's message.
struct ParseResult {
  bool ok = false;
  Document document;
  std::string error;
};

// Parses the whole text. The text must outlive the returned document: names
// and unrewritten text are views into it.
ParseResult parse_document(std::string_view text);

}  // namespace edgar::xml
