// libFuzzer harness over the XML reader: any bytes in, and for every
// accepted document the tree's links and counts must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xml/document.h"

namespace {

using edgar::xml::Node;
using edgar::xml::NodeType;

void check(bool ok) {
  if (!ok) std::abort();
}

// Walks the tree without recursion and checks each node against its parent.
void check_tree(const Node& document) {
  std::size_t elements_at_top = 0;
  for (const Node* c = document.first_child; c != nullptr; c = c->next_sibling) {
    check(c->parent == &document);
    check(c->type != NodeType::text);  // no text outside the root element
    if (c->type == NodeType::element) ++elements_at_top;
  }
  check(elements_at_top == 1);
  const Node* n = document.first_child;
  while (n != nullptr) {
    if (n->type == NodeType::element) {
      check(!n->name.empty() && n->name.find(':') == std::string_view::npos);
      for (std::uint32_t i = 0; i < n->attribute_count; ++i) check(!n->attributes[i].local_name.empty());
      for (std::uint32_t i = 0; i < n->ns_decl_count; ++i) check(n->ns_decls[i].prefix != "xmlns");
    } else {
      check(n->first_child == nullptr && n->attribute_count == 0);
    }
    const Node* prev_text = nullptr;
    for (const Node* c = n->first_child; c != nullptr; c = c->next_sibling) {
      check(c->parent == n);
      // Adjacent character data is one node.
      check(!(prev_text != nullptr && c->type == NodeType::text));
      prev_text = c->type == NodeType::text ? c : nullptr;
    }
    if (n->first_child != nullptr) {
      n = n->first_child;
      continue;
    }
    while (n != nullptr && n->next_sibling == nullptr) n = n->parent == &document ? nullptr : n->parent;
    if (n != nullptr) n = n->next_sibling;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  edgar::xml::ParseResult r = edgar::xml::parse_document(text);
  if (r.ok) {
    check(r.error.empty());
    check_tree(r.document.document_node());
    check(r.document.root().type == NodeType::element);
  } else {
    check(!r.error.empty());
  }
  return 0;
}
