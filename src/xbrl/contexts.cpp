#include "xbrl/contexts.h"

#include "xml/lookup.h"

namespace edgar::xbrl {
namespace {

std::string_view text_or_empty(const xml::Node* element) {
  if (element == nullptr) return {};
  return xml::element_text(*element).value_or(std::string_view{});
}

// An explicitMember counts only in the dimension namespace declared on the
// root, whatever prefix it is written with.
bool is_explicit_member(const xml::Node& n, std::string_view dimension_ns) {
  return n.is_element() && n.name() == "explicitMember" && !n.ns().empty() && n.ns() == dimension_ns;
}

// Members of every segment of the entity, first segment first. Only the
// segments' direct children are looked at.
std::vector<ExplicitMember> read_segments(const xml::Node& entity, std::string_view dimension_ns) {
  std::vector<ExplicitMember> members;
  for (const xml::Node& segment : xml::child_elements(entity, "segment")) {
    for (const xml::Node& m : xml::children(segment)) {
      if (!is_explicit_member(m, dimension_ns)) continue;
      // A member that does not say which dimension it qualifies is dropped,
      // as the reader drops every other piece it cannot place.
      xml::Text dimension = xml::attribute_value(m, "dimension");
      if (!dimension) continue;
      members.push_back(ExplicitMember{name_after_prefix(*dimension),
                                       name_after_prefix(xml::element_text(m).value_or(std::string_view{}))});
    }
  }
  return members;
}

}  // namespace

std::string_view dimension_namespace(const xml::Node& root) {
  for (const xml::NamespaceDecl& d : root.ns_decls()) {
    if (d.prefix == "xbrldi") return d.uri;
  }
  return {};
}

std::string_view name_after_prefix(std::string_view text) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view rest = text.substr(colon + 1);
  return rest.substr(0, rest.find(':'));
}

std::optional<std::pair<std::string_view, FactContext>> read_context(const xml::Node& context,
                                                                     std::string_view dimension_ns) {
  // Facts refer to contexts by id, so a context without one is unreachable.
  xml::Text id = xml::attribute_value(context, "id");
  if (!id) return std::nullopt;
  const xml::Node* entity = xml::child_element(context, "entity");
  if (entity == nullptr) return std::nullopt;
  FactContext out;
  out.entity = text_or_empty(xml::child_element(*entity, "identifier"));
  out.segments = read_segments(*entity, dimension_ns);
  const xml::Node* period = xml::child_element(context, "period");
  if (period == nullptr) return std::nullopt;
  out.period = Period{xml::child_text(*period, "instant"), xml::child_text(*period, "startDate"),
                      xml::child_text(*period, "endDate")};
  return std::make_pair(*id, std::move(out));
}

}  // namespace edgar::xbrl
