// The decoders that build results from a tape, one per result record type,
// compiled from the record types' field tables. The description handed to
// the decoder's JavaScript lists every record type reachable from the root,
// the root first; each type is a list of fields [name, code, optional] in
// property order, where code is "s" (string), "u" (a string that seldom
// recurs, which a short one may take from the pool of short texts), "n"
// (number), "b" (flag), "v" (typed value: a tag, then its value), a number
// (a nested record, by its index in the list) or [code] (a list of such
// values).
#pragma once

#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "call_error.h"
#include "record/element_list.h"
#include "record/field.h"
#include "xml/text.h"

namespace edgar::js {

class Environment;

// What compiles a decoder: the key under which an environment keeps it and
// the description of its record types.
struct DecoderSource {
  const void* key;
  std::string (*describe)();
};

// The most strings handed to a decoder in one call of its put function.
constexpr std::size_t kStringsPerPut = 64;
// A tape of at most this many strings, none of them in pieces, hands them
// all to decode or extend as arguments: one array of them, and no call of
// put, costs a small result less than groups do.
constexpr std::size_t kStringsAsArguments = 4096;

// The functions of a compiled decoder: start(count) readies it for that
// many strings handed over in groups, put(k, ...strings) hands over the next
// k (at most kStringsPerPut), and decode(numbers, pool, put, ...strings)
// takes the rest and builds the result from the numbers (a Float64Array),
// the pool (one string of the short texts of "u" fields, in order, or
// undefined) and the strings, put of them handed over before. A result of
// at most kStringsAsArguments strings needs decode alone. extend(list, count,
// numbers, pool, put, ...strings) does the same for count records in a row,
// appending each to list, an array of the call's own making.
struct Decoder {
  napi_value start = nullptr;
  napi_value put = nullptr;
  napi_value decode = nullptr;
  napi_value extend = nullptr;
};

// The environment's decoder for source, compiled on its first use; a
// failure to compile is not kept, so a later call compiles it again.
bool get_decoder(napi_env env, Environment* environment, const DecoderSource& source, Decoder& out, CallError& error);

// Builds the description of the record types reachable from a root record.
class TypeList {
 public:
  template <record::Record T>
  std::size_t add() {
    // The presence of the optional fields travels as the bits of one
    // number that JavaScript reads as a 32-bit integer.
    static_assert(record::optional_fields<T>() <= 31, "too many optional fields for one presence mask");
    const void* id = &kTag<T>;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      if (ids_[i] == id) return i;
    }
    // The index is taken before the fields are described, since nested
    // record types get theirs while they are.
    std::size_t at = ids_.size();
    ids_.push_back(id);
    types_.emplace_back();
    std::string s = "[";
    std::apply(
        [&](const auto&... f) {
          (
              [&] {
                using M = typename std::remove_cvref_t<decltype(f)>::type;
                if (s.size() > 1) s += ',';
                s += "[\"";
                s += f.name;
                s += "\",";
                s += code(static_cast<const M*>(nullptr));
                s += record::is_optional<M> ? ",1]" : ",0]";
              }(),
              ...);
        },
        T::fields());
    s += ']';
    types_[at] = std::move(s);
    return at;
  }

  std::string text() const {
    std::string s = "[";
    for (std::size_t i = 0; i < types_.size(); ++i) {
      if (i) s += ',';
      s += types_[i];
    }
    s += ']';
    return s;
  }

 private:
  template <class T>
  static constexpr char kTag = 0;

  static std::string code(const std::string_view*) { return "\"s\""; }
  static std::string code(const record::UniqueText*) { return "\"u\""; }
  static std::string code(const std::int32_t*) { return "\"n\""; }
  static std::string code(const std::int64_t*) { return "\"n\""; }
  static std::string code(const double*) { return "\"n\""; }
  static std::string code(const bool*) { return "\"b\""; }
  static std::string code(const xml::TypedValue*) { return "\"v\""; }
  template <class T>
  std::string code(const std::optional<T>*) {
    return code(static_cast<const T*>(nullptr));
  }
  template <class T>
  std::string code(const std::vector<T>*) {
    std::string s = "[";
    s += code(static_cast<const T*>(nullptr));
    s += ']';
    return s;
  }
  template <class T>
  std::string code(const record::ElementList<T>*) {
    return code(static_cast<const std::vector<T>*>(nullptr));
  }
  template <record::Record T>
  std::string code(const T* const*) {
    return std::to_string(add<T>());
  }
  template <record::Record T>
  std::string code(const T*) {
    return std::to_string(add<T>());
  }

  std::vector<const void*> ids_;
  std::vector<std::string> types_;
};

template <record::Record T>
std::string describe_types() {
  TypeList list;
  list.add<T>();
  return list.text();
}

template <record::Record T>
const DecoderSource& decoder_source() {
  static constexpr char kKey = 0;
  static const DecoderSource source{&kKey, describe_types<T>};
  return source;
}

}  // namespace edgar::js
