// Required-element checks shared by the primary document readers. A
// required element that is missing, empty or not text stops the reader
// with "<name> not found".
#pragma once

#include <optional>
#include <string_view>

#include "xml/failure.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::form13f {

// Stores the child's text in out; returns the failure when there is none.
inline std::optional<xml::ReaderFailure> required_text(const xml::Node& parent, std::string_view name,
                                                       std::string_view& out) {
  xml::Text t = xml::child_text(parent, name);
  if (!t) return xml::not_found_error(name);
  out = *t;
  return std::nullopt;
}

// Stores the child element in out; returns the failure when there is none.
inline std::optional<xml::ReaderFailure> required_element(const xml::Node& parent, std::string_view name,
                                                          const xml::Node*& out) {
  out = xml::child_element(parent, name);
  if (out == nullptr) return xml::not_found_error(name);
  return std::nullopt;
}

}  // namespace edgar::form13f
