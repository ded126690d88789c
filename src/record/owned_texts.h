// Copies every text a record refers to into storage of the caller's,
// walking the record's field table, so that the record outlives the text it
// was read from (a document read in windows drops each child of the root
// once it is read).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "record/field.h"
#include "xml/document.h"
#include "xml/text.h"

namespace edgar::record {

// One copier per record: it remembers the last view it copied.
class TextCopier {
 public:
  explicit TextCopier(xml::Arena& texts) : texts_(texts) {}

  // The same view twice in a row (a fact's typed text and its lexical text)
  // gets the same copy.
  void own(std::string_view& s) {
    if (s.data() != from_.data() || s.size() != from_.size()) {
      from_ = s;
      to_ = texts_.copy(s);
    }
    s = to_;
  }
  void own(std::int32_t&) {}
  void own(bool&) {}
  void own(xml::TypedValue& v) { own(v.text); }
  template <class T>
  void own(std::optional<T>& v) {
    if (v) own(*v);
  }
  template <class T>
  void own(std::vector<T>& list) {
    for (T& e : list) own(e);
  }
  template <Record T>
  void own(T& r) {
    std::apply([&](const auto&... f) { (own(r.*f.member), ...); }, T::fields());
  }

 private:
  xml::Arena& texts_;
  std::string_view from_;
  std::string_view to_;
};

}  // namespace edgar::record
