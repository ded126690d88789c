/*
 * Finds an element's direct children, leading text and attributes, and reads child text as typed
 * values. The typed readers go through child_text, so a missing child or one without leading text
 * gives nullopt before any conversion is tried.
 */
#include "xml/lookup.h"

#include "xml/text.h"

namespace edgar::xml {

const Node* child_element(const Node& parent, std::string_view name) {
  return ChildElements::next(parent.first_child(), name);
}

// Text after another child node is not found: for <a><b/>x</a> the first child is b, so the result
// is nullopt.
Text element_text(const Node& element) {
  const Node* first = element.first_child();
  if (first == nullptr || !first->is_text()) return std::nullopt;
  return first->text();
}

Text child_text(const Node& parent, std::string_view name) {
  const Node* child = child_element(parent, name);
  if (child == nullptr) return std::nullopt;
  return element_text(*child);
}

std::optional<std::int32_t> child_i32(const Node& parent, std::string_view name) {
  Text t = child_text(parent, name);
  return t ? read_i32(*t) : std::nullopt;
}

std::optional<std::int64_t> child_i64(const Node& parent, std::string_view name) {
  Text t = child_text(parent, name);
  return t ? read_i64(*t) : std::nullopt;
}

std::optional<bool> child_bool(const Node& parent, std::string_view name) {
  Text t = child_text(parent, name);
  return t ? read_bool(*t) : std::nullopt;
}

Text attribute_value(const Node& element, std::string_view name) {
  for (const Attribute& a : element.attributes()) {
    if (a.ns().empty() && a.prefix().empty() && a.local_name() == name) return a.value();
  }
  return std::nullopt;
}

}  // namespace edgar::xml
