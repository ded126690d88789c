// The XML reader: one linear, iterative pass over the text (an explicit
// stack of open elements, so nesting depth never reaches the C++ stack)
// that builds the element tree in the document's arena.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/arena_tail.h"
#include "xml/blocks.h"
#include "xml/chars.h"
#include "xml/document.h"
#include "xml/hash.h"
#include "xml/position.h"
#include "xml/scratch.h"
#include "xml/window.h"

// The steps of the hot path (the markup dispatch, a start tag's element and
// first text, the close of an element) are functions of their own to read,
// and one body to run: calls between them cost more than their work.
#if defined(__GNUC__)
#define EDGAR_XML_STEP inline __attribute__((always_inline))
#else
#define EDGAR_XML_STEP inline
#endif

namespace edgar::xml {

namespace {

using chars::cls;
using chars::is_space;

constexpr std::string_view kXmlUri = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsUri = "http://www.w3.org/2000/xmlns/";
constexpr std::string_view kXmlns = "xmlns";
// Up to this many entries, linear scans beat hashing.
constexpr std::size_t kSmall = 16;
// Lengths and counts are kept in 32 bits.
constexpr std::uint64_t kMaxText = 0xFFFFFFFFull;
constexpr std::uint64_t kMaxNodes = 0xFFFFFFFFull;
constexpr std::uint64_t kMaxAttributesPerElement = 0xFFFFFFFFull;
// Nodes are handed out in chunks that double from the first size to the last.
constexpr std::size_t kFirstNodeChunk = 16;
constexpr std::size_t kLastNodeChunk = 4096;
// Room for this many open elements at first; it doubles when needed.
constexpr std::size_t kFirstDepth = 32;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCommentOpen = "<!--";
constexpr std::uint64_t kMaxAttributes = 0x100000000ull;
// The namespace limit counts distinct namespace URIs that are declared.
constexpr std::size_t kMaxNamespaces = 0x10000;
// Bounds of the first arena block of a whole tree. A small first block keeps
// small documents' calls small: a freed 64 KB block was handed back to the
// system after each call and faulted in again by the next. A large tree's
// blocks stay at 16 MB or less, which glibc serves from its heap and
// recycles once its mmap threshold has risen; a larger block is mapped
// afresh, and faulted in, on every parse.
constexpr std::size_t kFirstBlock = 4 * 1024;
constexpr std::size_t kLargestFirstBlock = 16 * 1024 * 1024;
constexpr std::size_t kLargestRowsBlock = 1024 * 1024;
// A child of the root that runs into the window's end is parsed again on a
// window this many times the text from its boundary: a child far larger
// than the window is parsed about 4/3 times in all.
constexpr std::size_t kWindowGrowth = 4;

// Whether s is "xmlns": a test on every tag and attribute name, which a
// memcmp of constant length makes inline.
bool is_xmlns(std::string_view s) {
  return s.size() == kXmlns.size() && std::memcmp(s.data(), kXmlns.data(), kXmlns.size()) == 0;
}

// Whether the attribute name [at, end) is xmlns or xmlns:*, a namespace
// declaration: tested on the name's bytes alone, which keeps its prefix and
// local part out of memory.
bool is_declaration(const char* at, const char* end) {
  return end - at >= static_cast<std::ptrdiff_t>(kXmlns.size()) && std::memcmp(at, kXmlns.data(), kXmlns.size()) == 0 &&
         (end - at == static_cast<std::ptrdiff_t>(kXmlns.size()) || at[kXmlns.size()] == ':');
}

bool starts_with(const char* p, const char* end, std::string_view s) {
  return static_cast<std::size_t>(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

// True when [p, end) is a proper beginning of s: the text stopped inside it.
bool cut_short(const char* p, const char* end, std::string_view s) {
  auto n = static_cast<std::size_t>(end - p);
  return n < s.size() && std::memcmp(p, s.data(), n) == 0;
}

const char* skip_spaces(const char* p, const char* end) {
  while (p != end && is_space(*p)) ++p;
  return p;
}

// One in-scope namespace declaration; prev is the binding of the same
// prefix that it shadows (-1 for none), depth that of the element that
// declares it.
struct Binding {
  std::string_view prefix;
  const ElementInfo* ns;  // null for an undeclared default namespace
  std::int32_t prev;
  std::uint32_t depth;
};

constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;

// A run of character data being collected: a view into the input while it
// is one contiguous piece, the scratch buffer once anything was rewritten.
struct TextRun {
  const char* view_begin = nullptr;
  const char* view_end = nullptr;
  bool present = false;  // some character data was added
  bool buffered = false;
  bool cdata = false;  // a CDATA section was seen, so even an empty run is text
};

}  // namespace

class Parser {
 public:
  Parser(std::string_view text, Document& doc, Nodes nodes, RootChildReader* reader)
      : text_(text), begin_(text.data()), end_(text.data() + text.size()), doc_(doc), nodes_(nodes), reader_(reader) {}
  Parser(std::string_view text, Document& doc, RowReader& rows) : Parser(text, doc, Nodes::observable, nullptr) {
    row_reader_ = &rows;
  }
  Parser(Window& window, Document& doc, RootChildReader& reader)
      : Parser(std::string_view(window.begin(), static_cast<std::size_t>(window.end() - window.begin())), doc,
               Nodes::observable, &reader) {
    window_ = &window;
  }

  bool run();
  std::string& error() { return error_; }
  // After run() failed on a window: whether the text before the root
  // element ran into the window's end, so that the parse must start again
  // on a larger window.
  bool restarting() const { return restarting_; }

 private:
  // Failures. Each sets the message and returns false.
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  std::string pos(const char* at) const {
    if (window_ != nullptr) return window_->position(at);
    return position_at(text_, static_cast<std::size_t>(at - begin_));
  }
  bool fail_at(const char* at, std::string_view before, std::string_view after = {}) {
    std::string m(before);
    m += pos(at);
    m += after;
    return fail(std::move(m));
  }
  bool fail_eos() { return fail("unexpected end of stream"); }
  bool fail_expected(const char* at, std::string_view what) {
    if (at >= end_) return fail_eos();
    std::string m = "expected ";
    m += what;
    m += " not '";
    m += quote_char(at, end_);
    m += "' at ";
    m += pos(at);
    return fail(std::move(m));
  }
  bool fail_expected_string(const char* at, std::string_view s) {
    if (cut_short(at, end_, s)) return fail_eos();
    std::string m = "expected '";
    m += s;
    m += "' at ";
    m += pos(at);
    return fail(std::move(m));
  }
  bool fail_name(const char* at) { return at >= end_ ? fail_eos() : fail_at(at, "invalid name token at "); }
  bool fail_char(const char* at);
  bool fail_char_value(const char* at, char32_t cp);

  // Validates the non-ASCII or control character at p and steps over it.
  bool step_char(const char*& p);

  // Where the colons of a name are.
  struct Colons {
    const char* first = nullptr;
    bool more = false;
    void note(const char* at) {
      if (first == nullptr) {
        first = at;
      } else {
        more = true;
      }
    }
  };
  // The end of the Name at p (p itself when none starts there).
  const char* scan_name(const char* p, Colons& colons) const;
  const char* scan_name(const char* p) const {
    Colons ignored;
    return scan_name(p, ignored);
  }
  // The end of the QName at p, split at its colon; null when p holds no
  // Name or a Name that is not a QName. Inline: a name of plain ASCII
  // characters with at most one colon, ended by an ASCII byte.
  const char* scan_qname(const char* p, std::string_view& prefix, std::string_view& local) const {
    auto plain_start = [&](const char* at) { return at != end_ && (cls(*at) & chars::kNameStart) && *at != ':'; };
    auto ends = [&](const char* at) { return at != end_ && *at != ':' && static_cast<unsigned char>(*at) < 0x80; };
    if (plain_start(p)) {
      const char* e = blocks::name_end(p + 1, end_);
      if (ends(e)) {
        prefix = std::string_view();
        local = std::string_view(p, static_cast<std::size_t>(e - p));
        return e;
      }
      if (e != end_ && *e == ':' && plain_start(e + 1)) {
        const char* f = blocks::name_end(e + 2, end_);
        if (ends(f)) {
          prefix = std::string_view(p, static_cast<std::size_t>(e - p));
          local = std::string_view(e + 1, static_cast<std::size_t>(f - e - 1));
          return f;
        }
      }
    }
    // Through copies, so that the caller's views never have their address
    // taken and stay in registers.
    std::string_view slow_prefix, slow_local;
    const char* e = scan_qname_slow(p, slow_prefix, slow_local);
    prefix = slow_prefix;
    local = slow_local;
    return e;
  }
  const char* scan_qname_slow(const char* p, std::string_view& prefix, std::string_view& local) const;

  // A new node, linked as the last child of parent_.
  EDGAR_XML_STEP Node* new_node(NodeType type) {
    Node* n = take_node(type);
    if (n == nullptr) return nullptr;
    (last_child_ != nullptr ? last_child_->next_sibling_ : parent_->first_child_) = n;
    last_child_ = n;
    return n;
  }
  Node* take_node(NodeType type) {
    if (nodes_left_ == 0 && !refill_nodes()) return nullptr;
    --nodes_left_;
    Node* n = new (next_nodes_++) Node();
    n->type_ = type;
    return n;
  }
  bool refill_nodes();
  // Whether a text, comment or processing instruction read now would be
  // stored: only an element's first child can be seen by a lookup.
  bool keeps_leaf() const { return keep_every_node_ || (last_child_ == nullptr && depth_ > leafless_depth_); }
  // Streaming: a child of the root is about to be made / has closed.
  void mark_root_child() {
    child_mark_ = NodeMark{doc_.arena_.mark(), next_nodes_, nodes_left_, node_count_};
  }
  void hand_over(const Node& child) {
    doc_.root_->first_child_ = nullptr;
    last_child_ = nullptr;
    reader_->read(*doc_.root_, child);
    child_read_ = true;
    release_child();
  }
  void release_child() {
    keep_every_node_ = nodes_ == Nodes::all;
    release(child_mark_);
  }
  // Rows: a child of a streamed child of the root is about to be made / has
  // closed. A released row leaves its element's later children unlinked:
  // last_child_ stands at a node outside the tree, so that nothing read
  // after it becomes the element's first child.
  void mark_row() {
    row_mark_ = NodeMark{doc_.arena_.mark(), next_nodes_, nodes_left_, node_count_};
    row_prev_ = last_child_;
  }
  void hand_row(Node& row) {
    row_reader_->read_row(*parent_, row);
    release(row_mark_);
    (row_prev_ != nullptr ? row_prev_->next_sibling_ : parent_->first_child_) = nullptr;
    released_row_.next_sibling_ = nullptr;
    last_child_ = &released_row_;
  }
  // Every text is shorter than the document, which run() has checked fits
  // a 32-bit length.
  static void set_data(Node& n, std::string_view s) {
    n.data_ = s.data();
    n.size_ = static_cast<std::uint32_t>(s.size());
  }

  // Text runs: a view while the run is one contiguous piece of the input,
  // the scratch buffer from the first rewrite on.
  void add_piece(TextRun& run, const char* b, const char* e) {
    if (run.buffered) {
      buf_.append(b, e);
    } else if (b != e) {
      add_view_piece(run, b, e);
    }
  }
  void add_view_piece(TextRun& run, const char* b, const char* e);
  void add_byte(TextRun& run, char c) {
    if (!run.buffered) start_buffer(run);
    buf_.push_back(c);
  }
  void add_bytes(TextRun& run, const char* bytes, std::size_t n) {
    if (!run.buffered) start_buffer(run);
    buf_.append(bytes, n);
  }
  void start_buffer(TextRun& run);
  // r is at a CR: the text up to it goes into the run, then the CR (and an
  // LF after it) as one replacement byte. Returns where scanning resumes.
  const char* add_line_end(TextRun& run, const char* seg, const char* r, char replacement) {
    add_piece(run, seg, r);
    add_byte(run, replacement);
    ++r;
    if (r != end_ && *r == '\n') ++r;
    return r;
  }
  std::string_view finish(TextRun& run);

  // Read in windows, each child of the root is parsed from the boundary
  // before it, the window refilled there; when the parse runs into the
  // window's end, it goes back to the boundary and takes the child again
  // on a larger window. A child that closes within the window was read
  // exactly as it would have been from the whole text, and a fault is
  // reported only once the window reaches the end of the text.
  void take_boundary();
  void back_to_boundary();
  void set_text(const char* from);
  bool restart() {
    restarting_ = true;
    return false;
  }

  bool parse_xml_declaration();
  bool parse_prolog_markup();
  bool parse_content();
  bool parse_content_step();
  bool parse_content_markup();
  // The five predefined entities inline, everything else out of line.
  bool parse_reference(const char*& p, TextRun& run) {
    const char* q = p + 1;
    // The five predefined entities, before the general path.
    if (end_ - q >= 5) {
      char c = 0;
      const char* after = nullptr;
      if (q[0] == 'l' && q[1] == 't' && q[2] == ';') {
        c = '<';
        after = q + 3;
      } else if (q[0] == 'g' && q[1] == 't' && q[2] == ';') {
        c = '>';
        after = q + 3;
      } else if (q[0] == 'a' && q[1] == 'm' && q[2] == 'p' && q[3] == ';') {
        c = '&';
        after = q + 4;
      } else if (q[0] == 'q' && q[1] == 'u' && q[2] == 'o' && q[3] == 't' && q[4] == ';') {
        c = '"';
        after = q + 5;
      } else if (q[0] == 'a' && q[1] == 'p' && q[2] == 'o' && q[3] == 's' && q[4] == ';') {
        c = '\'';
        after = q + 5;
      }
      if (after != nullptr) {
        add_byte(run, c);
        p = after;
        return true;
      }
    }
    return parse_reference_slow(p, run);
  }
  bool parse_reference_slow(const char*& p, TextRun& run);
  bool parse_cdata(const char*& p, TextRun& run);
  // What a markup scan finds at a byte that may begin its terminator.
  enum class Stop : std::uint8_t { not_here, here, failed };
  // The content of a comment, processing instruction or CDATA section, from
  // q up to its terminator: line ends normalised, other characters checked.
  // At each Mark byte, at(r) says whether the terminator starts there or
  // the text fails there; on success q is left at the terminator.
  template <char Mark, class At>
  bool scan_markup(const char*& q, TextRun& run, At at) {
    const char* seg = q;
    for (;;) {
      const char* r = blocks::markup_end<Mark>(q, end_);
      if (r == end_) return fail_eos();
      if (*r == Mark) {
        Stop found = at(r);
        if (found == Stop::failed) return false;
        if (found == Stop::here) {
          add_piece(run, seg, r);
          q = r;
          return true;
        }
        q = r + 1;
      } else if (*r == '\r') {
        seg = q = add_line_end(run, seg, r, '\n');
      } else {
        q = r;
        if (!step_char(q)) return false;
      }
    }
  }
  bool parse_start_tag();
  bool parse_attributes(const char*& p, bool& empty);
  // Whether "</qname>" is at p.
  bool is_end_tag(const char* p, std::string_view qname) const {
    std::size_t n = qname.size();
    return static_cast<std::size_t>(end_ - p) >= n + 3 && p[1] == '/' && p[2 + n] == '>' &&
           blocks::equal(p + 2, qname.data(), n);
  }
  // The element node of the tag just read; info is its ElementInfo (the
  // namespace's shared one for a tag without attributes and declarations).
  Node* new_element(std::string_view qname, std::string_view prefix, const ElementInfo* info) {
    Node* n = new_node(NodeType::element);
    if (n == nullptr) return nullptr;
    set_data(*n, qname);
    n->prefix_size_ = prefix.empty() ? 0 : static_cast<std::uint32_t>(prefix.size() + 1);
    n->extra_ = info;
    return n;
  }
  // The ElementInfo of a tag with attributes or declarations, which keeps
  // them in the tree; null when a limit is reached.
  const ElementInfo* keep_info(const ElementInfo* ns);
  // root_child / row: the element is handed to the reader when it closes.
  Node* element_of_tag(std::string_view qname, std::string_view prefix, const char* name_at, bool root_child, bool row);
  bool parse_first_text(const char* p, std::string_view qname);
  // Whether a CDATA section starts at the '<' at p.
  bool cdata_at(const char* p) const { return end_ - p > 1 && p[1] == '!' && starts_with(p, end_, kCdataOpen); }
  bool parse_attribute_value(const char*& p, char quote, std::string_view& out);
  bool declare(std::string_view prefix, std::string_view uri, const char* at);
  bool resolve_tag(std::string_view prefix, const char* name_at, const ElementInfo*& ns) {
    // Most names are unprefixed, and the default namespace rarely changes;
    // a prefix resolved before is found in its slot.
    if (prefix.empty()) {
      if (default_known_) {
        ns = default_ns_;
        return true;
      }
    } else {
      // A prefix resolved lately was read before this one: the eight bytes
      // from this one's start are text at both.
      const ResolvedPrefix& r = resolved_[prefix_slot(prefix)];
      std::size_t n = prefix.size();
      if (r.prefix.size() == n && (n <= 8 && end_ - prefix.data() >= 8 ? blocks::equal_short(r.prefix.data(), prefix.data(), n)
                                                                      : blocks::equal(r.prefix.data(), prefix.data(), n))) {
        ns = r.ns;
        return true;
      }
    }
    return resolve_prefix(prefix, name_at, ns);
  }
  bool resolve_prefix(std::string_view prefix, const char* name_at, const ElementInfo*& ns);
  bool check_duplicates();
  // The shared record of a namespace: one per distinct URI, so that
  // records compare equal exactly when their URIs do.
  ElementInfo* new_namespace(std::string_view uri) {
    auto* info = doc_.kept_.make_array<ElementInfo>(1);
    new (info) ElementInfo();
    info->ns = uri;
    return info;
  }
  const ElementInfo* xml_namespace() {
    if (xml_ns_ == nullptr) xml_ns_ = new_namespace(kXmlUri);
    return xml_ns_;
  }
  bool parse_end_tag();
  // p is at the '>' of the end tag, already matched, of the innermost open
  // element.
  bool close_element(const char* p);
  bool parse_comment();
  bool parse_pi();

  std::int32_t find_binding(std::string_view prefix);
  void push_binding(std::string_view prefix, const ElementInfo* ns);
  void pop_bindings(std::size_t base);
  // Those of the innermost open element.
  void pop_own_bindings() {
    std::size_t base = bindings_.size();
    while (base != 0 && bindings_[base - 1].depth == depth_) --base;
    pop_bindings(base);
  }

  std::string_view text_;
  const char* begin_;
  const char* end_;
  const char* p_ = nullptr;
  Document& doc_;
  Nodes nodes_;
  RootChildReader* reader_;  // null: the whole tree is kept
  Window* window_ = nullptr;  // null: the whole text is in memory
  bool restarting_ = false;
  std::string error_;

  Node* parent_ = nullptr;
  Node* last_child_ = nullptr;
  // The open elements, innermost last, above the document node at
  // open_[0]: depth_ of them. Sized ahead of each push.
  std::vector<Node*> open_;
  std::size_t depth_ = 0;
  // Leaves right inside the document node (and, streaming, the root
  // element) are never stored unless every node is.
  std::size_t leafless_depth_ = 0;
  // The depth of the innermost element that declared a namespace; 0 for
  // none.
  std::size_t binding_depth_ = 0;
  // The attributes of the tag being read, written where the tree keeps
  // them. Their namespaces are resolved once the tag is read: ns_ holds
  // null until then.
  ArenaTail<Attribute> attrs_;
  // Whether one of them has a prefix, and whether two of their local names
  // share a length and last byte (only then may two be the same).
  bool attr_prefixed_ = false;
  bool attr_maybe_duplicate_ = false;
  std::vector<NamespaceDecl> decls_;
  std::vector<Binding> bindings_;
  // Keyed hashes: prefixes, URIs and attribute names come from the document,
  // and a fixed-seed hash would let a crafted one make every key collide.
  std::unordered_map<std::string_view, std::int32_t, KeyedHash> current_;
  // Each declared URI with the record that its elements share.
  std::unordered_map<std::string_view, const ElementInfo*, KeyedHash> uris_;
  const ElementInfo* xml_ns_ = nullptr;
  struct Slot {
    std::uint32_t index;
    std::uint32_t tag;
  };
  std::vector<Slot> slots_;  // duplicate check of large tags
  Scratch buf_;
  std::uint64_t node_count_ = 0;  // handed out, in chunks, and not released
  Node* next_nodes_ = nullptr;
  std::size_t nodes_left_ = 0;
  // Where the open child of the root began, to release its nodes.
  struct NodeMark {
    Arena::Mark arena;
    Node* next_nodes;
    std::size_t nodes_left;
    std::uint64_t node_count;
  };
  NodeMark child_mark_{};
  void release(const NodeMark& m);
  // Rows: the reader, whether the open child of the root streams its rows,
  // where the open row began and the node it follows.
  RowReader* row_reader_ = nullptr;
  bool rows_ = false;
  NodeMark row_mark_{};
  Node* row_prev_ = nullptr;
  Node released_row_;
  // Every node is asked for, or the reader asked for the open root child's.
  bool keep_every_node_ = false;
  // Read in windows: the state before the open child of the root.
  struct Boundary {
    const char* at;
    std::size_t bindings;
    std::uint64_t attribute_total;
    std::size_t chunk_size;
  };
  Boundary boundary_{};
  bool child_read_ = false;  // a child of the root was read since the boundary
  std::size_t chunk_size_ = kFirstNodeChunk;
  // Prefixes resolved lately and their namespaces, in slots picked by the
  // prefix's length and first byte (an empty prefix: a free slot); emptied
  // whenever the bindings change. The elements of a filing use a few
  // prefixes again and again.
  struct ResolvedPrefix {
    std::string_view prefix;
    const ElementInfo* ns = nullptr;
  };
  static constexpr std::size_t kPrefixSlots = 8;
  std::array<ResolvedPrefix, kPrefixSlots> resolved_{};
  static std::size_t prefix_slot(std::string_view prefix) {
    return (prefix.size() + static_cast<unsigned char>(prefix.front())) & (kPrefixSlots - 1);
  }
  void forget_prefixes() { resolved_.fill(ResolvedPrefix{}); }
  // The default namespace in scope, while default_known_; cleared with
  // the resolved prefixes.
  const ElementInfo* default_ns_ = nullptr;
  bool default_known_ = false;
  std::uint64_t attribute_total_ = 0;
  bool seen_root_ = false;
};

bool Parser::fail_char_value(const char* at, char32_t cp) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string q = "U+";
  int digits = cp > 0xFFFF ? (cp > 0xFFFFF ? 6 : 5) : 4;
  for (int i = digits - 1; i >= 0; --i) q += kHex[(cp >> (4 * i)) & 15];
  return fail_at(at, "a non-XML character '" + q + "' found at ");
}

bool Parser::fail_char(const char* at) {
  char32_t cp = 0;
  if (chars::decode_utf8(at, end_, cp) == 0) {
    static const char kHex[] = "0123456789ABCDEF";
    auto c = static_cast<unsigned char>(*at);
    std::string q = "\\x";
    q += kHex[c >> 4];
    q += kHex[c & 15];
    return fail_at(at, "a non-XML character '" + q + "' found at ");
  }
  return fail_char_value(at, cp);
}

bool Parser::step_char(const char*& p) {
  char32_t cp = 0;
  int n = chars::decode_utf8(p, end_, cp);
  if (n == 0 || !chars::is_xml_char(cp)) return fail_char(p);
  p += n;
  return true;
}

const char* Parser::scan_name(const char* p, Colons& colons) const {
  if (p == end_) return p;
  char32_t cp = 0;
  auto k = static_cast<unsigned char>(*p);
  if (k < 0x80) {
    if (!(cls(*p) & chars::kNameStart)) return p;
    if (k == ':') colons.note(p);
    ++p;
  } else {
    int n = chars::decode_utf8(p, end_, cp);
    if (n == 0 || !chars::is_name_start(cp)) return p;
    p += n;
  }
  for (;;) {
    p = blocks::name_end(p, end_);
    if (p == end_) return p;
    if (*p == ':') {
      colons.note(p++);
    } else if (static_cast<unsigned char>(*p) >= 0x80) {
      int n = chars::decode_utf8(p, end_, cp);
      if (n == 0 || !chars::is_name_char(cp)) return p;
      p += n;
    } else {
      return p;
    }
  }
}

// QName = (NCName ':')? NCName: at most one colon, with a name start
// character on each side.
const char* Parser::scan_qname_slow(const char* p, std::string_view& prefix, std::string_view& local) const {
  Colons colons;
  const char* e = scan_name(p, colons);
  if (e == p) return nullptr;
  const char* colon = colons.first;
  if (colon == nullptr) {
    prefix = std::string_view();
    local = std::string_view(p, static_cast<std::size_t>(e - p));
    return e;
  }
  if (colons.more || colon == p || colon + 1 == e) return nullptr;
  const char* l = colon + 1;
  char32_t cp = 0;
  if (static_cast<unsigned char>(*l) < 0x80) {
    if (!(cls(*l) & chars::kNameStart)) return nullptr;
  } else if (chars::decode_utf8(l, e, cp) == 0 || !chars::is_name_start(cp)) {
    return nullptr;
  }
  prefix = std::string_view(p, static_cast<std::size_t>(colon - p));
  local = std::string_view(l, static_cast<std::size_t>(e - l));
  return e;
}

void Parser::release(const NodeMark& m) {
  doc_.arena_.rewind(m.arena);
  next_nodes_ = m.next_nodes;
  nodes_left_ = m.nodes_left;
  node_count_ = m.node_count;
}

bool Parser::refill_nodes() {
  // At most kMaxNodes - 1 nodes are ever handed out.
  std::uint64_t room = kMaxNodes - 1 - node_count_;
  if (room == 0) return fail("nodes limit reached");
  // Nodes come in chunks that double up to a bound, so that small documents
  // stay small and large ones rarely reach the arena. Each node is
  // constructed when it is handed out: the unused tail of the last chunk is
  // never written.
  nodes_left_ = static_cast<std::size_t>(std::min<std::uint64_t>(chunk_size_, room));
  next_nodes_ = doc_.arena_.make_array<Node>(nodes_left_);
  node_count_ += nodes_left_;
  if (chunk_size_ < kLastNodeChunk) chunk_size_ *= 2;
  return true;
}

void Parser::add_view_piece(TextRun& run, const char* b, const char* e) {
  if (!run.present) {
    run.present = true;
    run.view_begin = b;
    run.view_end = e;
  } else if (run.view_end == b) {
    run.view_end = e;
  } else {
    start_buffer(run);
    buf_.append(b, e);
  }
}

void Parser::start_buffer(TextRun& run) {
  if (run.present) {
    buf_.clear();
    buf_.append(run.view_begin, run.view_end);
  } else {
    buf_.clear();
  }
  run.present = true;
  run.buffered = true;
}

std::string_view Parser::finish(TextRun& run) {
  // Read in windows, a child of the root is released whole, rewritten
  // text included: the reader copies what it keeps.
  if (run.buffered) return (window_ != nullptr && depth_ != 0 ? doc_.arena_ : doc_.kept_).copy(buf_.view());
  return std::string_view(run.view_begin, static_cast<std::size_t>(run.view_end - run.view_begin));
}

bool Parser::run() {
  p_ = begin_;
  if (window_ == nullptr) {
    // Nodes keep 32-bit lengths. A JavaScript string never comes near this.
    if (text_.size() > kMaxText) return fail("the document is larger than 4 GiB");
    // The tree of a filing takes about four times the text; one block that
    // size spares the allocator most growth steps, up to a smaller bound
    // when rows are released, which leave a tree far smaller than the text.
    // A streamed document holds one child of the root at a time and starts
    // small.
    if (reader_ == nullptr) {
      std::size_t largest = row_reader_ != nullptr ? kLargestRowsBlock : kLargestFirstBlock;
      doc_.arena_.size_next_block(std::clamp<std::size_t>(text_.size() * 4, kFirstBlock, largest));
    }
  }
  // Before the root element (and after it, where the window holds the rest
  // of the text), a fault stands once the window reaches the text's end;
  // until then the parse starts again on a larger window.
  auto failed = [&] { return window_ != nullptr && !window_->complete() ? restart() : false; };
  if (starts_with(p_, end_, "\xEF\xBB\xBF")) p_ += 3;
  doc_.document_ = take_node(NodeType::document);
  parent_ = doc_.document_;
  open_.resize(kFirstDepth);
  open_[0] = parent_;
  keep_every_node_ = nodes_ == Nodes::all;
  leafless_depth_ = reader_ != nullptr ? 1 : 0;
  if (starts_with(p_, end_, "<?xml") && (p_ + 5 == end_ || is_space(p_[5]) || p_[5] == '?')) {
    if (!parse_xml_declaration()) return failed();
  }
  for (;;) {
    if (depth_ == 0) {
      if (window_ != nullptr && seen_root_ && !window_->complete()) set_text(window_->read_rest(p_));
      p_ = skip_spaces(p_, end_);
      if (p_ == end_) {
        if (window_ != nullptr && !window_->complete()) return restart();
        break;
      }
      if (*p_ != '<') {
        if (static_cast<unsigned char>(*p_) >= 0x80 || static_cast<unsigned char>(*p_) < 0x20) {
          const char* q = p_;
          if (!step_char(q)) return failed();
        }
        fail_expected(p_, "'<'");
        return failed();
      }
      if (!parse_prolog_markup()) return failed();
    } else {
      if (window_ != nullptr && depth_ == 1) take_boundary();
      bool ok = parse_content();
      bool open = ok && p_ == end_ && depth_ != 0;
      if (window_ != nullptr && (!ok || open) && !window_->complete()) {
        // A child that closed just at the window's end was read: the next
        // boundary is there.
        if (!(ok && child_read_)) back_to_boundary();
        continue;
      }
      if (!ok) return false;
      if (open) return fail("the root node was opened but never closed");
    }
  }
  if (!seen_root_) return fail("the document does not have a root node");
  return true;
}

void Parser::set_text(const char* from) {
  begin_ = window_->begin();
  end_ = window_->end();
  text_ = std::string_view(begin_, static_cast<std::size_t>(end_ - begin_));
  p_ = from;
  // The prefixes resolved lately may have been read from the text dropped.
  forget_prefixes();
}

// Between children of the root only the root element's tag (in the
// window's kept head) and the namespace records (copied) are referred to.
void Parser::take_boundary() {
  window_->keep_head();
  if (!window_->complete() && static_cast<std::size_t>(end_ - p_) < window_->size() / 2) {
    set_text(window_->refill(p_, window_->size()));
  }
  boundary_ = Boundary{p_, bindings_.size(), attribute_total_, chunk_size_};
  child_read_ = false;
  mark_root_child();
}

void Parser::back_to_boundary() {
  pop_bindings(boundary_.bindings);
  depth_ = 1;
  parent_ = open_[1];
  last_child_ = nullptr;
  doc_.root_->first_child_ = nullptr;
  attribute_total_ = boundary_.attribute_total;
  chunk_size_ = boundary_.chunk_size;
  release_child();
  error_.clear();
  const char* at = boundary_.at;
  set_text(window_->refill(at, kWindowGrowth * static_cast<std::size_t>(end_ - at)));
  boundary_.at = p_;
}

// '<?xml' VersionInfo EncodingDecl? SDDecl? S? '?>' at the very start.
bool Parser::parse_xml_declaration() {
  const char* p = p_ + 5;
  auto eq = [&]() {
    p = skip_spaces(p, end_);
    if (p == end_ || *p != '=') return fail_expected(p, "'='");
    p = skip_spaces(p + 1, end_);
    if (p == end_ || (*p != '"' && *p != '\'')) return fail_expected(p, "a quote");
    return true;
  };
  const char* ws = p;
  p = skip_spaces(p, end_);
  if (p == ws || !starts_with(p, end_, "version")) return fail_expected_string(p, "version");
  p += 7;
  if (!eq()) return false;
  char quote = *p++;
  const char* v = p;
  if (!starts_with(p, end_, "1.")) return fail_expected(p, "a version number 1.x");
  p += 2;
  while (p != end_ && *p >= '0' && *p <= '9') ++p;
  if (p == v + 2 || p == end_ || *p != quote) return fail_expected(p, "a version number 1.x");
  ++p;

  ws = p;
  p = skip_spaces(p, end_);
  if (p != ws && starts_with(p, end_, "encoding")) {
    p += 8;
    if (!eq()) return false;
    quote = *p++;
    const char* e = p;
    if (p == end_ || !((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) return fail_expected(p, "an encoding name");
    while (p != end_ && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
                         *p == '.' || *p == '_' || *p == '-'))
      ++p;
    if (p == end_ || *p != quote || p == e) return fail_expected(p, "an encoding name");
    ++p;
    ws = p;
    p = skip_spaces(p, end_);
  }
  if (p != ws && starts_with(p, end_, "standalone")) {
    p += 10;
    if (!eq()) return false;
    quote = *p++;
    if (starts_with(p, end_, "yes")) {
      p += 3;
    } else if (starts_with(p, end_, "no")) {
      p += 2;
    } else {
      return fail_expected(p, "'yes' or 'no'");
    }
    if (p == end_ || *p != quote) return fail_expected(p, std::string("'") + quote + "'");
    ++p;
    p = skip_spaces(p, end_);
  }
  if (!starts_with(p, end_, "?>")) return fail_expected_string(p, "?>");
  p_ = p + 2;
  return true;
}

// Markup before or after the root element.
bool Parser::parse_prolog_markup() {
  const char* p = p_;
  if (p + 1 == end_) return fail_eos();
  switch (p[1]) {
    case '?':
      return parse_pi();
    case '!':
      if (starts_with(p, end_, kCommentOpen)) return parse_comment();
      if (starts_with(p, end_, "<!DOCTYPE")) return fail("XML with DTD detected");
      if (cut_short(p, end_, kCommentOpen) || cut_short(p, end_, "<!DOCTYPE")) return fail_eos();
      return fail_at(p, "unknown token at ");
    case '/':
      return fail_at(p, "unexpected close tag at ");
    default:
      if (seen_root_) return fail_at(p, "unknown token at ");
      return parse_start_tag();
  }
}

// Content up to the end of the text or of the root element. Read in
// windows, it returns whenever the root is the innermost open element, so
// that run() can take each child's boundary.
bool Parser::parse_content() {
  const std::size_t stop = window_ != nullptr ? 1 : 0;
  do {
    if (!parse_content_step()) return false;
  } while (depth_ > stop && p_ != end_);
  return true;
}

// One run of character data (text, references, CDATA sections), then the
// markup that ends it. Returns with p_ == end_ when the text ends first.
EDGAR_XML_STEP bool Parser::parse_content_step() {
  const char* p = p_;
  // A tag right after a tag (no text between them, no CDATA section
  // ahead) goes straight to the markup.
  if (end_ - p > 1 && *p == '<' && p[1] != '!') return parse_content_markup();
  // Indentation between tags, the commonest text of a filing: spaces, tabs
  // and line feeds need no checks, and the run is a view as it stands.
  {
    const char* q = blocks::indentation_end(p, end_);
    if (q != p && q != end_ && *q == '<' && !cdata_at(q)) {
      if (keeps_leaf()) {
        Node* n = new_node(NodeType::text);
        if (n == nullptr) return false;
        set_data(*n, std::string_view(p, static_cast<std::size_t>(q - p)));
      }
      p_ = q;
      return parse_content_markup();
    }
  }
  TextRun run;
  const char* seg = p;
  for (;;) {
    const char* q = blocks::text_end(p, end_);
    if (q == end_) {
      add_piece(run, seg, q);
      p = q;
      break;
    }
    char c = *q;
    if (c == '<') {
      if (cdata_at(q)) {
        add_piece(run, seg, q);
        p = q;
        if (!parse_cdata(p, run)) return false;
        seg = p;
        continue;
      }
      add_piece(run, seg, q);
      p = q;
      break;
    }
    switch (c) {
      case '&':
        add_piece(run, seg, q);
        p = q;
        if (!parse_reference(p, run)) return false;
        seg = p;
        break;
      case '\r':
        seg = p = add_line_end(run, seg, q, '\n');
        break;
      case ']':
        if (end_ - q >= 3 && q[1] == ']' && q[2] == '>') {
          return fail_at(q, "']]>' at ", " is not allowed inside a character data");
        }
        p = q + 1;
        break;
      default:
        p = q;
        if (!step_char(p)) return false;
        break;
    }
  }
  if ((run.present || run.cdata) && keeps_leaf()) {
    Node* n = new_node(NodeType::text);
    if (n == nullptr) return false;
    if (run.present) set_data(*n, finish(run));
  }
  p_ = p;
  if (p_ == end_) return true;
  return parse_content_markup();
}


// Markup inside an element; p_ is at '<'.
EDGAR_XML_STEP bool Parser::parse_content_markup() {
  const char* p = p_;
  if (p + 1 == end_) return fail_eos();
  switch (p[1]) {
    case '/':
      return parse_end_tag();
    case '?':
      return parse_pi();
    case '!':
      if (starts_with(p, end_, kCommentOpen)) return parse_comment();
      if (starts_with(p, end_, "<!DOCTYPE")) return fail("XML with DTD detected");
      if (cut_short(p, end_, kCommentOpen) || cut_short(p, end_, "<!DOCTYPE") || cut_short(p, end_, kCdataOpen)) {
        return fail_eos();
      }
      return fail_at(p, "unknown token at ");
    default:
      return parse_start_tag();
  }
}

// p is at '&'. Appends the referenced character to the run.
bool Parser::parse_reference_slow(const char*& p, TextRun& run) {
  const char* amp = p;
  const char* q = p + 1;
  if (q == end_) return fail_eos();
  if (*q == '#') {
    ++q;
    bool hex = q != end_ && *q == 'x';
    if (hex) ++q;
    const char* digits = q;
    std::uint32_t v = 0;
    for (; q != end_; ++q) {
      char c = *q;
      std::uint32_t d;
      if (c >= '0' && c <= '9') {
        d = static_cast<std::uint32_t>(c - '0');
      } else if (hex && c >= 'a' && c <= 'f') {
        d = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (hex && c >= 'A' && c <= 'F') {
        d = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        break;
      }
      v = v * (hex ? 16 : 10) + d;
      if (v > kMaxCodePoint) v = kMaxCodePoint + 1;  // saturate: still not a Char, never wraps
    }
    if (q == end_) return fail_eos();
    if (q == digits || *q != ';' || v > kMaxCodePoint) return fail_at(amp, "malformed entity reference at ");
    if (!chars::is_xml_char(v)) return fail_char_value(amp, v);
    char out[4];
    add_bytes(run, out, static_cast<std::size_t>(chars::encode_utf8(v, out)));
    p = q + 1;
    return true;
  }
  const char* e = scan_name(q);
  if (e == end_) return fail_eos();
  if (e == q || *e != ';') return fail_at(amp, "malformed entity reference at ");
  std::string_view name(q, static_cast<std::size_t>(e - q));
  char c;
  if (name == "lt") {
    c = '<';
  } else if (name == "gt") {
    c = '>';
  } else if (name == "amp") {
    c = '&';
  } else if (name == "apos") {
    c = '\'';
  } else if (name == "quot") {
    c = '"';
  } else {
    return fail_at(amp, "unknown entity reference '" + std::string(name) + "' at ");
  }
  add_byte(run, c);
  p = e + 1;
  return true;
}

// p is at "<![CDATA["; adds the section's content to the run.
bool Parser::parse_cdata(const char*& p, TextRun& run) {
  run.cdata = true;
  const char* q = p + kCdataOpen.size();
  auto at = [&](const char* r) { return end_ - r >= 3 && r[1] == ']' && r[2] == '>' ? Stop::here : Stop::not_here; };
  if (!scan_markup<']'>(q, run, at)) return false;
  p = q + 3;
  return true;
}

// A start tag in steps: its name, its attributes (a tag without any, the
// commonest, needs no call), its element; then an element's first text.
bool Parser::parse_start_tag() {
  const char* name_at = p_ + 1;
  std::string_view prefix, local;
  const char* p = scan_qname(name_at, prefix, local);
  if (p == nullptr) return fail_name(name_at);
  std::string_view qname(name_at, static_cast<std::size_t>(p - name_at));

  std::size_t base = bindings_.size();
  bool empty = false;
  if (p != end_ && *p == '>') {
    attrs_.clear();
    decls_.clear();
    ++p;
  } else if (!parse_attributes(p, empty)) {
    return false;
  }
  bool root_child = reader_ != nullptr && depth_ == 1;
  bool row = rows_ && depth_ == 2;
  Node* n = element_of_tag(qname, prefix, name_at, root_child, row);
  if (n == nullptr) return false;
  if (row_reader_ != nullptr && depth_ == 1) rows_ = row_reader_->streams_rows(*n) && !empty;
  if (empty) {
    if (bindings_.size() > base) pop_bindings(base);
    if (root_child) hand_over(*n);
    if (row) hand_row(*n);
    p_ = p;
    return true;
  }
  if (++depth_ == open_.size()) open_.resize(2 * depth_);
  open_[depth_] = n;
  parent_ = n;
  last_child_ = nullptr;
  return parse_first_text(p, qname);
}

// The element of the tag just read, the namespaces of its name and its
// attributes resolved and the attribute names checked for duplicates; null
// on a failure.
EDGAR_XML_STEP Node* Parser::element_of_tag(std::string_view qname, std::string_view prefix, const char* name_at, bool root_child,
                                            bool row) {
  const ElementInfo* ns = nullptr;
  if (is_xmlns(prefix)) {
    fail_at(name_at, "the 'xmlns' prefix is used at ", ", but it must not be");
    return nullptr;
  }
  if (!resolve_tag(prefix, name_at, ns)) return nullptr;
  const ElementInfo* info = ns;
  if (!attrs_.empty() || !decls_.empty()) {
    if (attr_prefixed_) {
      for (Attribute& a : attrs_.items()) {
        if (a.prefix_size_ == 0) continue;
        const ElementInfo* ans = nullptr;
        if (!resolve_tag(std::string_view(a.qname_, a.prefix_size_ - 1), a.qname_, ans)) return nullptr;
        a.ns_ = ans == nullptr ? nullptr : &ans->ns;
      }
    }
    if (attr_maybe_duplicate_ && !check_duplicates()) return nullptr;
    // Read in windows, the child's mark was set at its boundary.
    if (root_child && window_ == nullptr) mark_root_child();
    if (row) mark_row();
    info = keep_info(ns);
    if (info == nullptr) return nullptr;
  } else if (root_child && window_ == nullptr) {
    mark_root_child();
  } else if (row) {
    mark_row();
  }
  Node* n = new_element(qname, prefix, info);
  if (n == nullptr) return nullptr;
  if (root_child) keep_every_node_ = nodes_ == Nodes::all || reader_->keeps_every_node(*n);
  if (depth_ == 0) {
    seen_root_ = true;
    doc_.root_ = n;
  }
  return n;
}

// p is just after the start tag of qname. Text that needs no rewriting or
// checks (no reference, CDATA, line end or byte the slow path checks) up to
// the next tag is the first child as it stands; and the commonest element
// of a filing, a leaf holding such text, closes here at once.
EDGAR_XML_STEP bool Parser::parse_first_text(const char* p, std::string_view qname) {
  const char* q = blocks::text_end(p, end_);
  if (q != end_ && *q == '<' && !cdata_at(q)) {
    if (q != p && keeps_leaf()) {
      Node* t = new_node(NodeType::text);
      if (t == nullptr) return false;
      set_data(*t, std::string_view(p, static_cast<std::size_t>(q - p)));
    }
    if (is_end_tag(q, qname)) return close_element(q + 2 + qname.size());
    p = q;
  }
  p_ = p;
  return true;
}

// p is just after the tag's name; reads the attributes into attrs_ and
// the declarations into decls_ (declaring them), and ends just after '>'
// or '/>'.
bool Parser::parse_attributes(const char*& tag_end, bool& empty) {
  attrs_.start(doc_.arena_);
  decls_.clear();
  // Kept in registers while the tag is read.
  const char* p = tag_end;
  std::uint32_t prefixed = 0;
  std::uint64_t names = 0;
  std::uint64_t clashes = 0;
  auto done = [&]() {
    tag_end = p;
    attr_prefixed_ = prefixed != 0;
    attr_maybe_duplicate_ = clashes != 0;
    return true;
  };
  for (;;) {
    const char* ws = p;
    // Attributes are mostly parted by one space.
    if (end_ - p >= 2 && p[0] == ' ' && !is_space(p[1])) {
      ++p;
    } else {
      p = skip_spaces(p, end_);
      if (p == end_) return fail_eos();
    }
    if (*p == '>') {
      ++p;
      return done();
    }
    if (*p == '/') {
      if (p + 1 == end_) return fail_eos();
      if (p[1] != '>') return fail_expected(p + 1, "'>'");
      p += 2;
      empty = true;
      return done();
    }
    if (p == ws) return fail_expected(p, "whitespace, '>' or '/>'");
    const char* at = p;
    std::string_view prefix, local;
    p = scan_qname(at, prefix, local);
    if (p == nullptr) return fail_name(at);
    const char* name_end = p;
    // Most attributes are written name="value", without spaces around '='.
    if (p != end_ && *p != '=') p = skip_spaces(p, end_);
    if (p == end_ || *p != '=') return fail_expected(p, "'='");
    ++p;
    if (p != end_ && *p != '"' && *p != '\'') p = skip_spaces(p, end_);
    if (p == end_ || (*p != '"' && *p != '\'')) return fail_expected(p, "a quote");
    char quote = *p++;
    // A value without references, line ends or checked bytes is a view.
    std::string_view value;
    const char* r = quote == '"' ? blocks::value_end<'"'>(p, end_) : blocks::value_end<'\''>(p, end_);
    if (r != end_ && *r == quote) {
      value = std::string_view(p, static_cast<std::size_t>(r - p));
      p = r + 1;
    } else {
      // Read in windows, a rewritten value may be kept in the arena.
      if (window_ != nullptr) attrs_.detach();
      // Through a copy, as for the name: p and value stay in registers.
      const char* q = p;
      std::string_view rewritten;
      if (!parse_attribute_value(q, quote, rewritten)) return false;
      p = q;
      value = rewritten;
    }
    if (is_declaration(at, name_end)) {
      if (!declare(prefix.empty() ? std::string_view() : local, value, at)) return false;
      continue;
    }
    Attribute& a = attrs_.push();
    a.qname_ = at;
    a.value_ = value.data();
    a.ns_ = nullptr;
    // Every text is shorter than the document, whose length fits 32 bits.
    auto prefix_size = static_cast<std::uint32_t>(local.data() - at);
    a.qname_size_ = static_cast<std::uint32_t>(name_end - at);
    a.prefix_size_ = prefix_size;
    a.value_size_ = static_cast<std::uint32_t>(value.size());
    prefixed |= prefix_size;
    auto local_size = static_cast<std::size_t>(name_end - local.data());
    std::uint64_t bit = std::uint64_t{1} << ((local_size + static_cast<unsigned char>(name_end[-1])) & 63);
    clashes |= names & bit;
    names |= bit;
  }
}

// The attribute records are allocated where they were written, before
// anything else is taken from the arena.
const ElementInfo* Parser::keep_info(const ElementInfo* ns) {
  const Attribute* attributes = nullptr;
  ElementInfo* info = nullptr;
  if (!attrs_.empty()) {
    attribute_total_ += attrs_.size();
    if (attribute_total_ > kMaxAttributes || attrs_.size() > kMaxAttributesPerElement) {
      fail("more than 2^32 attributes were parsed");
      return nullptr;
    }
    attributes = attrs_.keep(doc_.arena_, info);
  } else {
    info = doc_.arena_.make_array<ElementInfo>(1);
  }
  new (info) ElementInfo();
  if (ns != nullptr) info->ns = ns->ns;
  info->attributes = attributes;
  info->attribute_count = static_cast<std::uint32_t>(attrs_.size());
  if (!decls_.empty()) {
    NamespaceDecl* out = doc_.arena_.make_array<NamespaceDecl>(decls_.size());
    for (std::size_t i = 0; i < decls_.size(); ++i) new (out + i) NamespaceDecl(decls_[i]);
    info->ns_decls = out;
    info->ns_decl_count = static_cast<std::uint32_t>(decls_.size());
  }
  return info;
}

// p is just after the opening quote; ends just after the closing one.
// Attribute-value normalisation of XML 1.0: CRLF, CR, LF and TAB become a
// space; references keep the character they denote.
bool Parser::parse_attribute_value(const char*& p, char quote, std::string_view& out) {
  TextRun run;
  const char* q = p;
  const char* seg = q;
  for (;;) {
    const char* r = quote == '"' ? blocks::value_end<'"'>(q, end_) : blocks::value_end<'\''>(q, end_);
    if (r == end_) return fail_eos();
    char c = *r;
    if (c == quote) {
      add_piece(run, seg, r);
      out = run.present ? finish(run) : std::string_view(r, 0);
      p = r + 1;
      return true;
    }
    switch (c) {
      case '"':
      case '\'':
        q = r + 1;
        break;
      case '<':
        return fail_at(r, "unescaped '<' found at ");
      case '&':
        add_piece(run, seg, r);
        q = r;
        if (!parse_reference(q, run)) return false;
        seg = q;
        break;
      case '\t':
      case '\n':
        add_piece(run, seg, r);
        add_byte(run, ' ');
        q = seg = r + 1;
        break;
      case '\r':
        seg = q = add_line_end(run, seg, r, ' ');
        break;
      default:
        q = r;
        if (!step_char(q)) return false;
        break;
    }
  }
}

// A namespace declaration on the tag being read; prefix is empty for the
// default namespace.
bool Parser::declare(std::string_view prefix, std::string_view uri, const char* at) {
  if (prefix == "xmlns") return fail_at(at, "the 'xmlns' prefix is used at ", ", but it must not be");
  if (uri == kXmlnsUri) return fail_at(at, "the 'xmlns' URI is used at ", ", but it must not be declared");
  if (prefix == "xml") {
    if (uri != kXmlUri) return fail_at(at, "'xml' namespace prefix mapped to wrong URI at ");
  } else if (uri == kXmlUri) {
    return fail_at(at, "the 'xml' namespace URI is used for not 'xml' prefix at ");
  }
  // Namespaces in XML 1.0 can undeclare only the default namespace.
  if (!prefix.empty() && uri.empty()) {
    const char* v = skip_spaces(at, end_);
    while (v != end_ && *v != '"' && *v != '\'') ++v;
    return fail_expected(v + 1, "a namespace URI");
  }
  std::int32_t b = find_binding(prefix);
  if (b >= 0 && static_cast<std::size_t>(b) >= (bindings_.size() - decls_.size())) {
    return fail_at(at, "namespace '" + std::string(prefix) + "' at ", " is already defined");
  }
  const ElementInfo* ns = nullptr;
  if (!uri.empty()) {
    auto it = uris_.find(uri);
    if (it == uris_.end()) {
      if (uris_.size() == kMaxNamespaces) return fail("more than 2^16 unique namespaces were parsed");
      // The record outlives the window the URI was read from.
      if (window_ != nullptr) uri = doc_.kept_.copy(uri);
      it = uris_.emplace(uri, uri == kXmlUri ? xml_namespace() : new_namespace(uri)).first;
    }
    ns = it->second;
  }
  push_binding(prefix, ns);
  decls_.push_back(NamespaceDecl{prefix, uri});
  return true;
}

// The namespace URI of a prefixed or unprefixed element name, or of a
// prefixed attribute name.
bool Parser::resolve_prefix(std::string_view prefix, const char* name_at, const ElementInfo*& ns) {
  if (prefix == "xml") {
    ns = xml_namespace();
  } else {
    std::int32_t b = find_binding(prefix);
    if (b < 0) {
      if (!prefix.empty()) return fail_at(name_at, "an unknown namespace prefix '" + std::string(prefix) + "' at ");
      ns = nullptr;
    } else {
      ns = bindings_[static_cast<std::size_t>(b)].ns;
    }
  }
  if (prefix.empty()) {
    default_ns_ = ns;
    default_known_ = true;
  } else {
    resolved_[prefix_slot(prefix)] = ResolvedPrefix{prefix, ns};
  }
  return true;
}

// Attributes must differ in expanded name (namespace URI and local name).
bool Parser::check_duplicates() {
  std::size_t n = attrs_.size();
  if (n < 2) return true;
  auto fail_dup = [&](const Attribute& a) {
    return fail_at(a.qname_, "attribute '" + std::string(a.qname_, a.qname_size_) + "' at ", " is already defined");
  };
  if (n <= kSmall) {
    for (std::size_t i = 1; i < n; ++i) {
      const Attribute& a = attrs_[i];
      std::uint32_t size = a.qname_size_ - a.prefix_size_;
      for (std::size_t j = 0; j < i; ++j) {
        const Attribute& b = attrs_[j];
        if (b.qname_size_ - b.prefix_size_ == size && a.ns_ == b.ns_ &&
            blocks::equal(a.qname_ + a.prefix_size_, b.qname_ + b.prefix_size_, size)) {
          return fail_dup(a);
        }
      }
    }
    return true;
  }
  // Open addressing, at most half full; each slot keeps the hash beside
  // the attribute index, so a probe reads the attribute only on a likely
  // match.
  std::size_t size = 1;
  while (size < 2 * n) size <<= 1;
  slots_.assign(size, Slot{kEmptySlot, 0});
  KeyedHash h;
  for (std::size_t i = 0; i < n; ++i) {
    const Attribute& a = attrs_[i];
    std::size_t hash = h(a.local_name()) ^ (h(a.ns()) * 0x9E3779B97F4A7C15ull);
    auto tag = static_cast<std::uint32_t>(hash >> 32);
    std::size_t slot = hash & (size - 1);
    while (slots_[slot].index != kEmptySlot) {
      if (slots_[slot].tag == tag) {
        const Attribute& b = attrs_[slots_[slot].index];
        if (b.local_name() == a.local_name() && b.ns_ == a.ns_) return fail_dup(a);
      }
      slot = (slot + 1) & (size - 1);
    }
    slots_[slot] = Slot{static_cast<std::uint32_t>(i), tag};
  }
  return true;
}

bool Parser::parse_end_tag() {
  const char* name_at = p_ + 2;
  // Most end tags read exactly as their start tag and end at once with
  // '>'; that needs no scan of the name.
  const std::string_view open(parent_->data_, parent_->size_);
  if (static_cast<std::size_t>(end_ - name_at) > open.size() && name_at[open.size()] == '>' &&
      blocks::equal(name_at, open.data(), open.size())) {
    return close_element(name_at + open.size());
  }
  const char* p = scan_name(name_at);
  if (p == name_at) return fail_name(name_at);
  std::string_view qname(name_at, static_cast<std::size_t>(p - name_at));
  p = skip_spaces(p, end_);
  if (p == end_ || *p != '>') return fail_expected(p, "'>'");
  if (qname != open) {
    return fail_at(name_at, "expected '" + std::string(open) + "' tag, not '" + std::string(qname) + "' at ");
  }
  return close_element(p);
}

EDGAR_XML_STEP bool Parser::close_element(const char* p) {
  if (binding_depth_ == depth_) pop_own_bindings();
  Node* closed = parent_;
  last_child_ = closed;
  parent_ = open_[--depth_];
  p_ = p + 1;
  if (reader_ != nullptr && depth_ == 1) hand_over(*closed);
  if (rows_ && depth_ <= 2) {
    if (depth_ == 2) {
      hand_row(*closed);
    } else {
      rows_ = false;
    }
  }
  return true;
}

// p_ is at "<!--". "--" must not occur inside, so "--->" is refused too.
bool Parser::parse_comment() {
  TextRun run;
  const char* q = p_ + kCommentOpen.size();
  auto at = [&](const char* r) {
    if (end_ - r >= 2 && r[1] != '-') return Stop::not_here;
    if (end_ - r < 3) {
      fail_eos();
    } else if (r[2] == '>') {
      return Stop::here;
    } else {
      fail_at(r, "comment at ", " contains '--'");
    }
    return Stop::failed;
  };
  if (!scan_markup<'-'>(q, run, at)) return false;
  p_ = q + 3;
  if (!keeps_leaf()) return true;
  Node* n = new_node(NodeType::comment);
  if (n == nullptr) return false;
  if (run.present) set_data(*n, finish(run));
  return true;
}

// p_ is at "<?". The target is an NCName other than xml in any case.
bool Parser::parse_pi() {
  const char* name_at = p_ + 2;
  const char* p = scan_name(name_at);
  if (p == name_at) return fail_name(name_at);
  std::string_view target(name_at, static_cast<std::size_t>(p - name_at));
  if (target == "xml") return fail_at(p_, "unexpected XML declaration at ");
  if (target.find(':') != std::string_view::npos) return fail_name(name_at);
  if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l') {
    return fail_name(name_at);
  }
  if (p == end_) return fail_eos();
  if (!is_space(*p) && !starts_with(p, end_, "?>")) {
    if (cut_short(p, end_, "?>")) return fail_eos();
    return fail_expected(p, "whitespace or '?>'");
  }
  TextRun run;
  const char* q = skip_spaces(p, end_);
  auto at = [&](const char* r) {
    if (end_ - r >= 2) return r[1] == '>' ? Stop::here : Stop::not_here;
    fail_eos();
    return Stop::failed;
  };
  if (!scan_markup<'?'>(q, run, at)) return false;
  p_ = q + 2;
  if (!keeps_leaf()) return true;
  Node* n = new_node(NodeType::processing_instruction);
  if (n == nullptr) return false;
  set_data(*n, target);
  if (run.present) {
    auto* content = doc_.arena_.make_array<std::string_view>(1);
    new (content) std::string_view(finish(run));
    n->extra_ = content;
  }
  return true;
}

std::int32_t Parser::find_binding(std::string_view prefix) {
  std::int32_t found = -1;
  if (bindings_.size() <= kSmall) {
    for (std::size_t i = bindings_.size(); i-- > 0;) {
      if (bindings_[i].prefix == prefix) {
        found = static_cast<std::int32_t>(i);
        break;
      }
    }
  } else {
    auto it = current_.find(prefix);
    if (it != current_.end()) found = it->second;
  }
  return found;
}

void Parser::push_binding(std::string_view prefix, const ElementInfo* ns) {
  forget_prefixes();
  default_known_ = false;
  auto index = static_cast<std::int32_t>(bindings_.size());
  auto [it, inserted] = current_.try_emplace(prefix, index);
  std::int32_t prev = -1;
  if (!inserted) {
    prev = it->second;
    it->second = index;
  }
  // Declared on the tag being read, whose element is not open yet.
  binding_depth_ = depth_ + 1;
  bindings_.push_back(Binding{prefix, ns, prev, static_cast<std::uint32_t>(binding_depth_)});
}

void Parser::pop_bindings(std::size_t base) {
  if (bindings_.size() > base) {
    forget_prefixes();
    default_known_ = false;
  }
  while (bindings_.size() > base) {
    const Binding& b = bindings_.back();
    if (b.prev < 0) {
      current_.erase(b.prefix);
    } else {
      current_[b.prefix] = b.prev;
    }
    bindings_.pop_back();
  }
  binding_depth_ = bindings_.empty() ? 0 : bindings_.back().depth;
}

namespace {

template <class... Reader>
ParseResult parse(std::string_view text, Reader&&... reader) {
  ParseResult result;
  Parser parser(text, result.document, reader...);
  if (parser.run()) {
    result.ok = true;
  } else {
    result.error = std::move(parser.error());
    result.document = Document();
  }
  return result;
}

}  // namespace

ParseResult parse_document(std::string_view text, Nodes nodes) { return parse(text, nodes, nullptr); }

ParseResult parse_document(std::string_view text, RootChildReader& reader) {
  return parse(text, Nodes::observable, &reader);
}

ParseResult parse_document(std::string_view text, RowReader& rows) { return parse(text, rows); }

ParseResult parse_document(TextSource& source, RootChildReader& reader, std::size_t window_size) {
  Window window(source, window_size);
  for (;;) {
    ParseResult result;
    Parser parser(window, result.document, reader);
    if (parser.run()) {
      result.ok = true;
    } else if (parser.restarting()) {
      window.refill(window.begin(), 2 * static_cast<std::size_t>(window.end() - window.begin()));
      continue;
    } else {
      result.error = std::move(parser.error());
    }
    // Its views into the window end with it.
    result.document = Document();
    return result;
  }
}

}  // namespace edgar::xml
