// The size of a result before it is built, from the records' field tables:
// one value for every object, array and present field, and the bytes of its
// texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "record/element_list.h"
#include "record/field.h"
#include "xml/text.h"

namespace edgar::record {

struct ResultSize {
  std::size_t values = 0;
  std::size_t text_bytes = 0;
};

inline void add_size(ResultSize& s, std::string_view v) {
  ++s.values;
  s.text_bytes += v.size();
}
inline void add_size(ResultSize& s, std::int32_t) { ++s.values; }
inline void add_size(ResultSize& s, std::int64_t) { ++s.values; }
inline void add_size(ResultSize& s, double) { ++s.values; }
inline void add_size(ResultSize& s, bool) { ++s.values; }
inline void add_size(ResultSize& s, const xml::TypedValue& v) {
  ++s.values;
  if (v.kind == xml::TypedValue::Kind::text) s.text_bytes += v.text.size();
}

template <class T>
void add_size(ResultSize& s, const std::optional<T>& v) {
  if (v) add_size(s, *v);
}

template <List L>
void add_size(ResultSize& s, const L& list) {
  ++s.values;
  for (const auto& e : list) add_size(s, e);
}

template <Record T>
void add_size(ResultSize& s, const T* r) {
  add_size(s, *r);
}

template <Record T>
void add_size(ResultSize& s, const T& r) {
  ++s.values;
  std::apply([&](const auto&... f) { (add_size(s, r.*f.member), ...); }, T::fields());
}

}  // namespace edgar::record
