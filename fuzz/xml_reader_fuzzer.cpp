// libFuzzer harness over the XML reader: any bytes in, and for every
// accepted document the tree's links and counts must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "xml/document.h"

namespace {

using edgar::xml::Node;
using edgar::xml::NodeType;

void check(bool ok) {
  if (!ok) std::abort();
}

// Walks the tree without recursion (an explicit stack of open elements)
// and checks each node against its neighbours.
void check_tree(const Node& document) {
  std::size_t elements_at_top = 0;
  for (const Node* c = document.first_child(); c != nullptr; c = c->next_sibling()) {
    check(c->type() != NodeType::text);  // no text outside the root element
    if (c->is_element()) ++elements_at_top;
  }
  check(elements_at_top == 1);
  std::vector<const Node*> open;
  const Node* n = document.first_child();
  while (n != nullptr) {
    if (n->is_element()) {
      check(!n->name().empty() && n->name().find(':') == std::string_view::npos);
      check(n->prefix().find(':') == std::string_view::npos);
      for (const auto& a : n->attributes()) check(!a.local_name().empty());
      for (const auto& d : n->ns_decls()) check(d.prefix != "xmlns");
    } else {
      check(n->first_child() == nullptr && n->attributes().empty());
    }
    const Node* prev_text = nullptr;
    for (const Node* c = n->first_child(); c != nullptr; c = c->next_sibling()) {
      // Adjacent character data is one node.
      check(!(prev_text != nullptr && c->is_text()));
      prev_text = c->is_text() ? c : nullptr;
    }
    if (n->first_child() != nullptr) {
      open.push_back(n);
      n = n->first_child();
      continue;
    }
    while (n != nullptr && n->next_sibling() == nullptr) {
      if (open.empty()) {
        n = nullptr;
      } else {
        n = open.back();
        open.pop_back();
      }
    }
    if (n != nullptr) n = n->next_sibling();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  edgar::xml::ParseResult r = edgar::xml::parse_document(text);
  if (r.ok) {
    check(r.error.empty());
    check_tree(r.document.document_node());
    check(r.document.root().is_element());
  } else {
    check(!r.error.empty());
  }
  return 0;
}
