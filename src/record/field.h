// A record's fields, described once next to its struct: the property name
// each field takes in the result, in property order, and the member that
// holds it. The member's type gives the kind (text, number, flag, typed
// value, nested record, list; std::optional for a field that may be
// absent). Conversion, the size accounting of results and the decoders
// that build the JavaScript objects all walk this one list.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>

namespace edgar::record {

template <class Record, class Member>
struct Field {
  using type = Member;
  const char* name;
  Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(const char* name, Member Record::*member) {
  return {name, member};
}

// A text that seldom recurs within one result (a fact's id, its lexical
// text): the converter makes it without looking for an equal string made
// earlier in the call, a lookup that would miss and push out texts that do
// recur. Everywhere else it is a text like any other.
struct UniqueText : std::string_view {
  UniqueText() = default;
  UniqueText(std::string_view s) : std::string_view(s) {}
};

// A text whose values recur through a result, more of them than the
// converter's small table of shared strings keeps (a fact's contextRef, the
// id of the context it names): each value becomes one string for the whole
// call.
struct RecurringText : std::string_view {
  RecurringText() = default;
  RecurringText(std::string_view s) : std::string_view(s) {}
};

// A record is a struct with `static constexpr auto fields()` returning a
// tuple of Field.
template <class T>
concept Record = requires { T::fields(); };

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

// How many of a record's fields may be absent.
template <Record T>
constexpr std::size_t optional_fields() {
  return std::apply([](auto... f) { return (std::size_t{0} + ... + std::size_t{is_optional<typename decltype(f)::type>}); },
                    T::fields());
}

}  // namespace edgar::record
