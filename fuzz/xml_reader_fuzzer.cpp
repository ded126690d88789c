// libFuzzer harness over the XML reader: any bytes in, and for every
// accepted document the tree's links and counts must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tree_walk.h"
#include "xml/document.h"

namespace {

using edgar::xml::Node;
using edgar::xml::NodeType;

void check(bool ok) {
  if (!ok) std::abort();
}

// Checks every node of the tree against its neighbours.
void check_tree(const Node& document) {
  std::size_t elements_at_top = 0;
  for (const Node* c = document.first_child(); c != nullptr; c = c->next_sibling()) {
    check(c->type() != NodeType::text);  // no text outside the root element
    if (c->is_element()) ++elements_at_top;
  }
  check(elements_at_top == 1);
  walk_tree(document, [](const Node& node, std::size_t) {
    const Node* n = &node;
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
  });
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
