// Required fields, one idiom for every reader: a required child that is
// missing, empty, not text or (for a number) not a number of its width gives
// the failure "<name> not found", and the reader returns it (or, where an
// incomplete record is simply left out, nothing):
//
//   if (auto f = required_text(parent, "cik", out.cik)) return std::move(*f);
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "xml/failure.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::record {

using Missing = std::optional<xml::ReaderFailure>;

namespace detail {

template <class T, class U>
Missing store(std::optional<U> found, std::string_view name, T& out) {
  if (!found) return xml::not_found_error(name);
  out = *found;
  return std::nullopt;
}

}  // namespace detail

inline Missing required_text(const xml::Node& parent, std::string_view name, std::string_view& out) {
  return detail::store(xml::child_text(parent, name), name, out);
}

inline Missing required_i32(const xml::Node& parent, std::string_view name, std::int32_t& out) {
  return detail::store(xml::child_i32(parent, name), name, out);
}

inline Missing required_i64(const xml::Node& parent, std::string_view name, std::int64_t& out) {
  return detail::store(xml::child_i64(parent, name), name, out);
}

inline Missing required_element(const xml::Node& parent, std::string_view name, const xml::Node*& out) {
  out = xml::child_element(parent, name);
  if (out == nullptr) return xml::not_found_error(name);
  return std::nullopt;
}

}  // namespace edgar::record
