// The read-only element tree that parse_document builds for one call.
//
// Every string_view points either into the input text or into the
// document's arena (text that had to be rewritten: references, CDATA, line
// ends, attribute normalisation). Both live as long as the Document, so
// readers may keep views instead of copies for the duration of a call.
#pragma once

#include <cstdint>
#include <string_view>

namespace edgar::xml {

enum class NodeType : std::uint8_t { document, element, text, comment, processing_instruction };

struct Attribute {
  std::string_view local_name;
  std::string_view prefix;  // empty for an unprefixed attribute
  std::string_view ns;      // namespace URI; empty when the attribute has none
  std::string_view value;   // normalised value, references replaced
};

// A namespace declaration written on an element (xmlns or xmlns:p).
struct NamespaceDecl {
  std::string_view prefix;  // empty for the default namespace
  std::string_view uri;
};

struct Node {
  NodeType type = NodeType::document;
  std::uint32_t attribute_count = 0;
  std::uint32_t ns_decl_count = 0;
  std::string_view name;    // element: local name; processing instruction: target
  std::string_view prefix;  // element: prefix, empty when unprefixed
  std::string_view ns;      // element: namespace URI, empty when in no namespace
  std::string_view text;    // text, comment or processing-instruction content
  const Attribute* attributes = nullptr;
  const NamespaceDecl* ns_decls = nullptr;
  const Node* parent = nullptr;
  const Node* first_child = nullptr;
  const Node* next_sibling = nullptr;

  bool is_element() const { return type == NodeType::element; }
  bool is_text() const { return type == NodeType::text; }
};

// Iterates over the direct children of a node.
class Children {
 public:
  class iterator {
   public:
    explicit iterator(const Node* n) : n_(n) {}
    const Node& operator*() const { return *n_; }
    const Node* operator->() const { return n_; }
    iterator& operator++() {
      n_ = n_->next_sibling;
      return *this;
    }
    bool operator!=(const iterator& o) const { return n_ != o.n_; }
    bool operator==(const iterator& o) const { return n_ == o.n_; }

   private:
    const Node* n_;
  };
  explicit Children(const Node& parent) : first_(parent.first_child) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(nullptr); }

 private:
  const Node* first_;
};

inline Children children(const Node& n) { return Children(n); }

}  // namespace edgar::xml
