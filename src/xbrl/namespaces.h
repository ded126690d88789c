// The namespaces of an XBRL instance and the in-scope declarations that
// resolve the prefixes written inside attribute values and text (dimension
// and member names are QNames in content, not element names).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/hash.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::xbrl {

inline constexpr std::string_view kInstanceNs = "http://www.xbrl.org/2003/instance";
inline constexpr std::string_view kLinkbaseNs = "http://www.xbrl.org/2003/linkbase";
inline constexpr std::string_view kXlinkNs = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kDimensionsNs = "http://xbrl.org/2006/xbrldi";
inline constexpr std::string_view kSchemaInstanceNs = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";

// True when the element has this namespace URI and local name.
inline bool is(const xml::Node& n, std::string_view ns, std::string_view name) {
  return n.is_element() && n.name() == name && n.ns() == ns;
}

// The value of the element's attribute with this namespace URI and local
// name (an empty ns asks for an unprefixed attribute).
xml::Text attribute(const xml::Node& element, std::string_view ns, std::string_view name);

// The declarations of the open elements. Callers enter an element before
// resolving names inside it and leave it afterwards. Each prefix keeps the
// stack of its URIs, so a lookup costs one hash probe however many
// declarations are in scope.
class NamespaceScope {
 public:
  void enter(const xml::Node& element);
  void leave();
  // The URI of the prefix of a QName written in content; a name without a
  // prefix takes the default namespace. Empty when the prefix is not bound.
  std::string_view resolve(std::string_view qname) const;

 private:
  std::unordered_map<std::string_view, std::vector<std::string_view>, xml::KeyedHash> bound_;
  std::vector<std::string_view> declared_;  // prefixes, in the order entered
  std::vector<std::size_t> marks_;          // declared_'s size at each enter
  // The prefixes resolved last (keys of bound_) and their URIs, while no
  // declaration has come or gone: the members of every context name the
  // same few prefixes.
  struct Resolved {
    std::string_view prefix;
    std::string_view uri;
  };
  mutable std::array<Resolved, 4> recent_{};
  mutable std::size_t recent_count_ = 0;
  mutable std::size_t next_recent_ = 0;
  void forget_recent() { recent_count_ = next_recent_ = 0; }
};

}  // namespace edgar::xbrl
