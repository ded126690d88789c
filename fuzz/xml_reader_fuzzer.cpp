// libFuzzer harness over the XML reader: any bytes in, and for every
// accepted document the tree's links and counts must hold together. The
// five ways of reading (every node, the nodes lookups can see, one child of
// the root at a time, that on small windows of the text, and the rows of
// some children of the root one at a time) must agree on the outcome, the
// message and what lookups see.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tree_walk.h"
#include "xml/document.h"
#include "xml/window.h"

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

// What lookups can see of one element: its namespace, attributes and first
// child. An element whose rows were streamed keeps no child element.
void append_element(std::string& out, const Node& n, std::size_t depth, bool rows_gone = false) {
  out += std::to_string(depth) + '<' + std::string(n.name()) + ' ' + std::string(n.ns());
  for (const auto& a : n.attributes()) out += ' ' + std::string(a.local_name()) + '=' + std::string(a.value());
  const Node* first = n.first_child();
  if (first != nullptr && rows_gone && first->is_element()) first = nullptr;
  out += first == nullptr ? '0' : static_cast<char>('1' + static_cast<int>(first->type()));
  if (first != nullptr && first->is_text()) out += first->text();
  out += '>';
}

// What lookups can see below an element, in document order.
void append_visible(std::string& out, const Node& element) {
  walk_tree(element, [&](const Node& n, std::size_t depth) {
    if (n.is_element()) append_element(out, n, depth + 1);
  });
}

// The element itself too.
void append_whole(std::string& out, const Node& element) {
  append_element(out, element, 0);
  append_visible(out, element);
}

struct Collect final : edgar::xml::RootChildReader {
  std::string seen;
  void read(const Node& root, const Node& child) override {
    check(root.first_child() == nullptr);
    seen += '|';
    append_visible(seen, child);
  }
};

// Streams the rows of every second child of the root, from the first on.
struct Rows final : edgar::xml::RowReader {
  std::string seen;
  std::size_t children = 0;
  const Node* streamed = nullptr;
  bool streams_rows(const Node& child) override {
    streamed = children++ % 2 == 0 ? &child : nullptr;
    return streamed != nullptr;
  }
  void read_row(const Node& parent, const Node& row) override {
    check(&parent == streamed && row.is_element());
    seen += '#';
    append_whole(seen, row);
  }
};

// The rows of a whole tree's every second child of the root, and what
// lookups see of the children once their rows are gone.
void expect_rows(const Node& root, std::string& rows, std::string& kept) {
  std::size_t i = 0;
  for (const Node* c = root.first_child(); c != nullptr; c = c->next_sibling()) {
    if (!c->is_element()) continue;
    kept += '|';
    if (i++ % 2 != 0) {
      append_whole(kept, *c);
      continue;
    }
    append_element(kept, *c, 0, true);
    for (const Node* r = c->first_child(); r != nullptr; r = r->next_sibling()) {
      if (!r->is_element()) continue;
      rows += '#';
      append_whole(rows, *r);
    }
  }
}

// What lookups see below each child of the root, or of the children
// themselves too.
std::string visible_children(const Node& root, bool themselves = false) {
  std::string out;
  for (const Node* c = root.first_child(); c != nullptr; c = c->next_sibling()) {
    if (!c->is_element()) continue;
    out += '|';
    (themselves ? append_whole : append_visible)(out, *c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  edgar::xml::ParseResult all = edgar::xml::parse_document(text, edgar::xml::Nodes::all);
  edgar::xml::ParseResult lean = edgar::xml::parse_document(text);
  Collect streamed;
  edgar::xml::ParseResult stream = edgar::xml::parse_document(text, streamed);
  check(all.ok == lean.ok && all.ok == stream.ok && all.error == lean.error && all.error == stream.error);
  // Windows and source pieces of sizes taken from the input's last bytes,
  // so that the boundaries fall everywhere.
  std::size_t window = 16 + (size > 0 ? data[size - 1] % 64 : 0);
  std::size_t piece = 1 + (size > 1 ? data[size - 2] % 40 : 0);
  edgar::xml::StringSource source(text, piece);
  Collect windowed;
  edgar::xml::ParseResult in_windows = edgar::xml::parse_document(source, windowed, window);
  check(in_windows.ok == all.ok && in_windows.error == all.error && windowed.seen == streamed.seen);
  Rows rows;
  edgar::xml::ParseResult by_rows = edgar::xml::parse_document(text, rows);
  check(by_rows.ok == all.ok && by_rows.error == all.error);
  if (all.ok) {
    check(all.error.empty());
    check_tree(all.document.document_node());
    check(all.document.root().is_element());
    check(lean.document.root().first_child() == nullptr ||
          lean.document.root().first_child()->type() == all.document.root().first_child()->type());
    std::string expected = visible_children(all.document.root());
    check(visible_children(lean.document.root()) == expected);
    check(streamed.seen == expected);
    std::string expected_rows, expected_kept;
    expect_rows(lean.document.root(), expected_rows, expected_kept);
    check(rows.seen == expected_rows && visible_children(by_rows.document.root(), true) == expected_kept);
  } else {
    check(!all.error.empty());
  }
  return 0;
}
