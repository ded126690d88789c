#include "xbrl/footnote_links.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "xbrl/namespaces.h"
#include "xml/hash.h"
#include "xml/lookup.h"
#include "xml/text.h"

namespace edgar::xbrl {
namespace {

// A label to the locators or footnotes that carry it, in document order.
using Labels = std::unordered_map<std::string_view, std::vector<std::size_t>, xml::KeyedHash>;

// Every locator an arc reaches is one step, whether it joins a new fact or
// not. A link may take at most this many steps per locator, arc and
// footnote it holds, so that labels shared by many locators and footnotes
// cannot multiply into a huge result or a long search.
constexpr std::size_t kStepsPerLinkElement = 8;

// The footnote's text: its text nodes in document order (XHTML content
// included), trimmed. The link was read with every node kept, so text
// after a nested element is there too. A single piece stays a view into
// the document; only a joined text is kept in joined.
std::string_view footnote_text(const xml::Node& footnote, std::deque<std::string>& joined) {
  std::vector<std::string_view> pieces;
  std::vector<const xml::Node*> pending{&footnote};
  while (!pending.empty()) {
    const xml::Node* n = pending.back();
    pending.pop_back();
    if (n->is_text()) {
      if (!n->text().empty()) pieces.push_back(n->text());
      continue;
    }
    if (!n->is_element()) continue;
    std::size_t first = pending.size();
    for (const xml::Node& c : xml::children(*n)) pending.push_back(&c);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
  }
  if (pieces.empty()) return {};
  if (pieces.size() == 1) return xml::trim_text(pieces[0]);
  std::string& text = joined.emplace_back();
  for (std::string_view p : pieces) text.append(p);
  return xml::trim_text(text);
}

// The fact id a locator points at: the fragment of its href.
std::string_view fragment(std::string_view href) {
  std::size_t hash = href.rfind('#');
  return hash == std::string_view::npos ? href : href.substr(hash + 1);
}

struct PairHash {
  std::size_t operator()(const std::pair<std::size_t, std::string_view>& p) const noexcept {
    return xml::KeyedHash{}(p.second) ^ (p.first * 0x9E3779B97F4A7C15ull);
  }
};

}  // namespace

std::optional<xml::ReaderFailure> read_footnote_link(const xml::Node& link, std::vector<Footnote>& footnotes,
                                                     std::deque<std::string>& joined_texts) {
  std::vector<std::string_view> loc_ids;
  Labels locs, notes;
  std::vector<std::pair<std::string_view, std::string_view>> arcs;
  std::size_t first = footnotes.size();
  for (const xml::Node& e : xml::children(link)) {
    if (!e.is_element() || e.ns() != kLinkbaseNs) continue;
    xml::Text label = attribute(e, kXlinkNs, "label");
    if (e.name() == "loc") {
      xml::Text href = attribute(e, kXlinkNs, "href");
      if (!label || !href) continue;
      locs[*label].push_back(loc_ids.size());
      loc_ids.push_back(fragment(xml::trim_text(*href)));
    } else if (e.name() == "footnote") {
      if (!label) continue;
      notes[*label].push_back(footnotes.size());
      footnotes.push_back(Footnote{attribute(e, {}, "id"), *label, attribute(e, kXlinkNs, "role"),
                                   attribute(e, kXmlNs, "lang"), footnote_text(e, joined_texts), {}});
    } else if (e.name() == "footnoteArc") {
      xml::Text from = attribute(e, kXlinkNs, "from"), to = attribute(e, kXlinkNs, "to");
      if (from && to) arcs.emplace_back(*from, *to);
    }
  }

  std::size_t budget = kStepsPerLinkElement * (loc_ids.size() + arcs.size() + (footnotes.size() - first));
  std::size_t steps = 0;
  std::unordered_set<std::pair<std::size_t, std::string_view>, PairHash> joined;
  for (const auto& [from, to] : arcs) {
    auto n = notes.find(to), l = locs.find(from);
    if (n == notes.end() || l == locs.end()) continue;
    for (std::size_t note : n->second) {
      for (std::size_t loc : l->second) {
        if (++steps > budget) {
          return xml::ReaderFailure{"a footnote link joins far more facts to its footnotes than it has locators and arcs"};
        }
        if (joined.emplace(note, loc_ids[loc]).second) footnotes[note].fact_ids.push_back(loc_ids[loc]);
      }
    }
  }
  return std::nullopt;
}

}  // namespace edgar::xbrl
