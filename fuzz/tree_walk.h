// Document-order walk of an element tree for the fuzz tools, without
// recursion: nesting depth is up to the input.
#pragma once

#include <cstddef>
#include <vector>

#include "xml/node.h"

// Calls visit(node, depth) for every node below document, depth 0 for the
// document's own children.
template <class Visit>
void walk_tree(const edgar::xml::Node& document, Visit visit) {
  using edgar::xml::Node;
  std::vector<const Node*> open;  // ancestors of n, innermost last
  const Node* n = document.first_child();
  while (n != nullptr) {
    visit(*n, open.size());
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
