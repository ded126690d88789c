// A list field whose elements are read only when the result is written: the
// child elements of one name under a parent, each turned into its record by
// a reader that cannot fail. A table of thousands of rows is then converted
// one row at a time instead of being held as records beside the tree.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "record/field.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::record {

// A list's elements written out while the document was read, ahead of the
// record that holds them; the converter defines it.
struct WrittenRows;

template <class T>
class ElementList {
 public:
  using Reader = T (*)(const xml::Node& element);

  ElementList() = default;
  ElementList(const xml::Node& parent, std::string_view name, Reader read) : parent_(&parent), name_(name), read_(read) {}

  // Whether element is one of the list's, and its record.
  bool holds(const xml::Node& element) const { return xml::is_element_named(element, name_); }
  T read(const xml::Node& element) const { return read_(element); }
  // The elements, written while the document was read, stand for those of
  // the tree, which holds none of them then.
  void stand_in(WrittenRows* rows) { written_ = rows; }
  WrittenRows* written() const { return written_; }

  class iterator {
   public:
    iterator(xml::ChildElements::iterator at, Reader read) : at_(at), read_(read) {}
    T operator*() const { return read_(*at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return at_ != o.at_; }

   private:
    xml::ChildElements::iterator at_;
    Reader read_;
  };
  iterator begin() const { return iterator(xml::ChildElements::iterator(first(), name_), read_); }
  iterator end() const { return iterator(xml::ChildElements::iterator(nullptr, name_), read_); }
  std::size_t size() const {
    std::size_t n = 0;
    for (const xml::Node* e = first(); e != nullptr; e = xml::ChildElements::next(e->next_sibling(), name_)) ++n;
    return n;
  }

 private:
  const xml::Node* first() const {
    return parent_ == nullptr ? nullptr : xml::ChildElements::next(parent_->first_child(), name_);
  }

  const xml::Node* parent_ = nullptr;
  std::string_view name_;
  Reader read_ = nullptr;
  WrittenRows* written_ = nullptr;
};

// The list fields of a record: records held, or read as they are written.
template <class L>
struct ListOf {};
template <class T>
struct ListOf<std::vector<T>> {
  using type = T;
};
template <class T>
struct ListOf<ElementList<T>> {
  using type = T;
};
template <class L>
concept List = requires { typename ListOf<L>::type; };

// Whether a value of type T holds a U anywhere: as itself, or within an
// optional, a list or the fields of a record.
template <class U, class T>
constexpr bool holds() {
  if constexpr (std::is_same_v<T, U>) {
    return true;
  } else if constexpr (is_optional<T>) {
    return holds<U, typename T::value_type>();
  } else if constexpr (std::is_pointer_v<T>) {
    return holds<U, std::remove_cv_t<std::remove_pointer_t<T>>>();
  } else if constexpr (List<T>) {
    return holds<U, typename ListOf<T>::type>();
  } else if constexpr (Record<T>) {
    return std::apply([](auto... f) { return (false || ... || holds<U, typename decltype(f)::type>()); }, T::fields());
  } else {
    return false;
  }
}

}  // namespace edgar::record
