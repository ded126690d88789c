#include "xbrl/namespaces.h"

namespace edgar::xbrl {

xml::Text attribute(const xml::Node& element, std::string_view ns, std::string_view name) {
  for (const xml::Attribute& a : element.attributes()) {
    if (a.local_name() == name && a.ns() == ns) return a.value();
  }
  return std::nullopt;
}

std::string_view NamespaceScope::resolve(std::string_view qname) const {
  std::size_t colon = qname.find(':');
  std::string_view prefix = colon == std::string_view::npos ? std::string_view{} : qname.substr(0, colon);
  if (prefix == "xml") return kXmlNs;
  for (auto d = decls_.rbegin(); d != decls_.rend(); ++d) {
    if (d->prefix == prefix) return d->uri;
  }
  return {};
}

}  // namespace edgar::xbrl
