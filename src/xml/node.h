// The read-only element tree that parse_document builds for one call.
//
// Every string points either into the input text or into the document's
// arena (text that had to be rewritten: references, CDATA, line ends,
// attribute normalisation). Both live as long as the Document, so readers
// may keep views instead of copies for the duration of a call.
//
// Nodes are kept small (48 bytes) because an indented filing has about three
// of them per value: the element, its text and the whitespace after it.
// Names are stored as the qualified name in the input plus the length of
// its prefix, lengths as 32 bits (parse_document refuses longer texts), and
// what only some elements have (a namespace, attributes, declarations) sits
// behind one pointer that elements of the same namespace share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace edgar::xml {

enum class NodeType : std::uint8_t { document, element, text, comment, processing_instruction };

class Parser;

namespace detail {
inline std::string_view view(const char* p, std::uint32_t n) { return std::string_view(p, n); }
}  // namespace detail

class Attribute {
 public:
  std::string_view local_name() const { return detail::view(qname_ + prefix_size_, qname_size_ - prefix_size_); }
  // Empty for an unprefixed attribute.
  std::string_view prefix() const { return detail::view(qname_, prefix_size_ == 0 ? 0 : prefix_size_ - 1); }
  // The namespace URI; empty when the attribute has none.
  std::string_view ns() const { return ns_ == nullptr ? std::string_view() : *ns_; }
  // The normalised value, references replaced.
  std::string_view value() const { return detail::view(value_, value_size_); }

 private:
  friend class Parser;
  const char* qname_;
  const char* value_;
  const std::string_view* ns_;
  std::uint32_t qname_size_;
  std::uint32_t prefix_size_;  // prefix and colon; 0 when unprefixed
  std::uint32_t value_size_;
};

// A namespace declaration written on an element (xmlns or xmlns:p).
struct NamespaceDecl {
  std::string_view prefix;  // empty for the default namespace
  std::string_view uri;
};

// What an element has besides its name. Elements without attributes and
// declarations share one per namespace.
struct ElementInfo {
  std::string_view ns;  // namespace URI, empty when in no namespace
  const Attribute* attributes = nullptr;
  const NamespaceDecl* ns_decls = nullptr;
  std::uint32_t attribute_count = 0;
  std::uint32_t ns_decl_count = 0;
};

class Node {
 public:
  NodeType type() const { return type_; }
  bool is_element() const { return type_ == NodeType::element; }
  bool is_text() const { return type_ == NodeType::text; }

  // Element: local name; processing instruction: target.
  std::string_view name() const { return detail::view(data_ + prefix_size_, size_ - prefix_size_); }
  // Element: prefix, empty when unprefixed.
  std::string_view prefix() const { return detail::view(data_, prefix_size_ == 0 ? 0 : prefix_size_ - 1); }
  // Element: namespace URI, empty when in no namespace.
  std::string_view ns() const { return is_element() && extra_ != nullptr ? info()->ns : std::string_view(); }
  // Text, comment or processing-instruction content.
  std::string_view text() const {
    if (type_ == NodeType::processing_instruction) {
      return extra_ == nullptr ? std::string_view() : *static_cast<const std::string_view*>(extra_);
    }
    return type_ == NodeType::element ? std::string_view() : detail::view(data_, size_);
  }
  std::span<const Attribute> attributes() const {
    const ElementInfo* i = is_element() ? info() : nullptr;
    return i == nullptr ? std::span<const Attribute>() : std::span<const Attribute>(i->attributes, i->attribute_count);
  }
  std::span<const NamespaceDecl> ns_decls() const {
    const ElementInfo* i = is_element() ? info() : nullptr;
    return i == nullptr ? std::span<const NamespaceDecl>() : std::span<const NamespaceDecl>(i->ns_decls, i->ns_decl_count);
  }
  const Node* first_child() const { return first_child_; }
  const Node* next_sibling() const { return next_sibling_; }

 private:
  friend class Parser;
  const ElementInfo* info() const { return static_cast<const ElementInfo*>(extra_); }

  Node* first_child_ = nullptr;
  Node* next_sibling_ = nullptr;
  // Element: qualified name; text and comment: content; processing
  // instruction: target.
  const char* data_ = nullptr;
  // Element: its ElementInfo (null for no namespace and nothing else);
  // processing instruction: its content, a string_view in the arena.
  const void* extra_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t prefix_size_ = 0;  // element: prefix and colon; 0 when unprefixed
  NodeType type_ = NodeType::document;
};

static_assert(sizeof(void*) != 8 || sizeof(Node) == 48, "the tree's memory use depends on this size");

// Iterates over the direct children of a node.
class Children {
 public:
  class iterator {
   public:
    explicit iterator(const Node* n) : n_(n) {}
    const Node& operator*() const { return *n_; }
    const Node* operator->() const { return n_; }
    iterator& operator++() {
      n_ = n_->next_sibling();
      return *this;
    }
    bool operator!=(const iterator& o) const { return n_ != o.n_; }
    bool operator==(const iterator& o) const { return n_ == o.n_; }

   private:
    const Node* n_;
  };
  explicit Children(const Node& parent) : first_(parent.first_child()) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(nullptr); }

 private:
  const Node* first_;
};

inline Children children(const Node& n) { return Children(n); }

}  // namespace edgar::xml
