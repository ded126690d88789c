// Prints the element tree that parse_document builds, one node per line,
// or the reader's message. Used to test the reader by hand and, in batch
// mode, by the differential check against a second parser.
//
//   xml_dump FILE          dump one document (FILE "-" or none: stdin)
//   xml_dump --batch       stdin holds records "<length>\n<bytes>"; each
//                          answer is written back as "<length>\n<dump>"
//
// Line format (fields are JSON strings):
//   E depth qname ns        element
//   N depth prefix uri      namespace declaration, in document order
//   A depth qname ns value  attribute
//   T depth text            text node
//   C depth text            comment
//   P depth target text     processing instruction
//   ERROR message
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tree_walk.h"
#include "xml/document.h"

namespace {

using edgar::xml::Node;
using edgar::xml::NodeType;

void json(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

std::string qname(std::string_view prefix, std::string_view local) {
  std::string q(prefix);
  if (!q.empty()) q += ':';
  q += local;
  return q;
}

// One line per node, in document order, with its depth.
std::string dump(std::string_view text) {
  std::string out;
  edgar::xml::ParseResult r = edgar::xml::parse_document(text, edgar::xml::Nodes::all);
  if (!r.ok) {
    out = "ERROR " + r.error + "\n";
    return out;
  }
  walk_tree(r.document.document_node(), [&](const Node& node, std::size_t depth) {
    const Node* n = &node;
    std::string d = std::to_string(depth);
    switch (n->type()) {
      case NodeType::element:
        out += "E " + d + " ";
        json(out, qname(n->prefix(), n->name()));
        out += ' ';
        json(out, n->ns());
        out += '\n';
        for (const auto& decl : n->ns_decls()) {
          out += "N " + d + " ";
          json(out, decl.prefix);
          out += ' ';
          json(out, decl.uri);
          out += '\n';
        }
        for (const auto& a : n->attributes()) {
          out += "A " + d + " ";
          json(out, qname(a.prefix(), a.local_name()));
          out += ' ';
          json(out, a.ns());
          out += ' ';
          json(out, a.value());
          out += '\n';
        }
        break;
      case NodeType::text:
        out += "T " + d + " ";
        json(out, n->text());
        out += '\n';
        break;
      case NodeType::comment:
        out += "C " + d + " ";
        json(out, n->text());
        out += '\n';
        break;
      case NodeType::processing_instruction:
        out += "P " + d + " ";
        json(out, n->name());
        out += ' ';
        json(out, n->text());
        out += '\n';
        break;
      case NodeType::document:
        break;
    }
  });
  return out;
}

std::string read_all(std::FILE* f) {
  std::string s;
  char buf[65536];
  std::size_t k;
  while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, k);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string arg = argc > 1 ? argv[1] : "-";
  if (arg == "--batch") {
    std::string len;
    int c;
    for (;;) {
      len.clear();
      while ((c = std::getchar()) != EOF && c != '\n') len += static_cast<char>(c);
      if (c == EOF) break;
      std::size_t n = std::stoul(len);
      std::string doc(n, '\0');
      if (std::fread(doc.data(), 1, n, stdin) != n) return 2;
      std::string out = dump(doc);
      std::printf("%zu\n", out.size());
      std::fwrite(out.data(), 1, out.size(), stdout);
      std::fflush(stdout);
    }
    return 0;
  }
  std::FILE* f = arg == "-" ? stdin : std::fopen(arg.c_str(), "rb");
  if (f == nullptr) {
    std::perror(arg.c_str());
    return 2;
  }
  std::string text = read_all(f);
  std::string out = dump(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return out.rfind("ERROR ", 0) == 0 ? 1 : 0;
}
