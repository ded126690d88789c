// Lookups over the element tree. All of them look at direct children only,
// match elements by local name (prefix and namespace ignored) and let the
// first match win.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "xml/node.h"

namespace edgar::xml {

using Text = std::optional<std::string_view>;

inline bool is_element_named(const Node& n, std::string_view name) {
  return n.is_element() && n.name() == name;
}

const Node* child_element(const Node& parent, std::string_view name);

// The direct child elements with a given local name, in document order.
class ChildElements {
 public:
  class iterator {
   public:
    iterator(const Node* n, std::string_view name) : n_(n), name_(name) {}
    const Node& operator*() const { return *n_; }
    const Node* operator->() const { return n_; }
    iterator& operator++() {
      n_ = next(n_->next_sibling(), name_);
      return *this;
    }
    bool operator!=(const iterator& o) const { return n_ != o.n_; }
    bool operator==(const iterator& o) const { return n_ == o.n_; }

   private:
    const Node* n_;
    std::string_view name_;
  };
  ChildElements(const Node& parent, std::string_view name) : first_(next(parent.first_child(), name)), name_(name) {}
  iterator begin() const { return iterator(first_, name_); }
  iterator end() const { return iterator(nullptr, name_); }
  bool empty() const { return first_ == nullptr; }

  static const Node* next(const Node* n, std::string_view name) {
    while (n != nullptr && !is_element_named(*n, name)) n = n->next_sibling();
    return n;
  }

 private:
  const Node* first_;
  std::string_view name_;
};

inline ChildElements child_elements(const Node& parent, std::string_view name) { return ChildElements(parent, name); }

// The element's first child node when that node is text; absent otherwise.
Text element_text(const Node& element);
// element_text of child_element(parent, name). A view valid for the
// document's lifetime; callers copy when they need to own it.
Text child_text(const Node& parent, std::string_view name);
std::optional<std::int32_t> child_i32(const Node& parent, std::string_view name);
std::optional<std::int64_t> child_i64(const Node& parent, std::string_view name);
std::optional<bool> child_bool(const Node& parent, std::string_view name);
// First attribute with no namespace whose local name is name.
Text attribute_value(const Node& element, std::string_view name);

}  // namespace edgar::xml
