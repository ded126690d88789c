/*
 * Finds attributes by namespace and turns QName prefixes into URIs. Entering an element stacks its
 * declarations above a mark, and leaving unwinds to that mark, so the two calls must pair up,
 * innermost element first. Lookups take the innermost binding and remember it in a small ring.
 */
#include "xbrl/namespaces.h"

#include <algorithm>

namespace edgar::xbrl {

xml::Text attribute(const xml::Node& element, std::string_view ns, std::string_view name) {
  for (const xml::Attribute& a : element.attributes()) {
    if (a.local_name() == name && a.ns() == ns) return a.value();
  }
  return std::nullopt;
}

void NamespaceScope::enter(const xml::Node& element) {
  marks_.push_back(declared_.size());
  // An inner declaration may shadow a remembered prefix.
  if (!element.ns_decls().empty()) forget_recent();
  for (const xml::NamespaceDecl& d : element.ns_decls()) {
    bound_[d.prefix].push_back(d.uri);
    declared_.push_back(d.prefix);
  }
}

void NamespaceScope::leave() {
  // A prefix no longer declared leaves the table: its key is a view into a
  // node that is released after this child of the root.
  if (declared_.size() > marks_.back()) forget_recent();
  for (std::size_t i = declared_.size(); i > marks_.back(); --i) {
    auto b = bound_.find(declared_[i - 1]);
    b->second.pop_back();
    if (b->second.empty()) bound_.erase(b);
  }
  declared_.resize(marks_.back());
  marks_.pop_back();
}

std::string_view NamespaceScope::resolve(std::string_view qname) const {
  std::size_t colon = qname.find(':');
  // Without a colon the prefix is empty, the key looked up for the default namespace.
  std::string_view prefix = colon == std::string_view::npos ? std::string_view{} : qname.substr(0, colon);
  if (prefix == "xml") return kXmlNs;
  for (std::size_t i = 0; i < recent_count_; ++i) {
    if (recent_[i].prefix == prefix) return recent_[i].uri;
  }
  auto b = bound_.find(prefix);
  if (b == bound_.end()) return {};
  // Keeps the table's key, since the caller's qname may not outlive this call.
  recent_[next_recent_] = Resolved{b->first, b->second.back()};
  // With four slots filled, a fifth prefix overwrites slot 0.
  next_recent_ = (next_recent_ + 1) % recent_.size();
  recent_count_ = std::min(recent_count_ + 1, recent_.size());
  return b->second.back();
}

}  // namespace edgar::xbrl
