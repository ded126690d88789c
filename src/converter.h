// Turns reader records into JavaScript values.
//
// Records become plain objects with their properties set in declaration
// order, absent optional fields leave no property, and lists become arrays
// created with their final length. The first failing Node-API call is kept
// as the error of the conversion; every later operation is then a no-op, so
// record converters need no error checks of their own and the call frame
// throws that first error.
#pragma once

#include <node_api.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "string_cache.h"
#include "xml/text.h"

namespace edgar::js {

// A failure on its way to JavaScript: a Node-API status and a message, or an
// exception caught from a host call that is to be rethrown unchanged.
struct CallError {
  napi_status status = napi_ok;
  std::string message;
  napi_value exception = nullptr;
};

class Environment;

class Converter {
  // One entry of the collected properties, in postfix order: a value, an
  // empty array, or a nested object made of the `items` entries (values,
  // arrays and objects) just before it.
  struct Property {
    const char* name;
    napi_value value;
    std::uint32_t kind;  // kValue, kEmptyArray, or kObject + items
  };
  static constexpr std::uint32_t kValue = 0, kEmptyArray = 1, kObject = 2;
  // An object still collecting properties: its serial number, where its
  // properties start in props_, and how many direct properties it has.
  // Or a run of elements still to be stored into `array`: its elements are
  // entries without a name, each made of `element_entries` entries, the
  // first going to index `first`.
  struct Open {
    std::uint32_t serial;
    std::uint32_t start;
    std::uint32_t items;
    std::uint32_t depth;   // of the literal so far: 1, plus nested literals
    std::uint32_t values;  // value entries, the constructor's arguments
    napi_value array = nullptr;  // a run's; null for an object
    std::uint32_t first = 0;
    std::uint32_t element_entries = 0;
    std::uint32_t capacity = 0;  // elements of a full run
  };

 public:
  // The working lists of a conversion, which the environment keeps for the
  // next call while they are small.
  struct Storage {
    std::vector<Property> props;
    std::vector<Open> open;
    std::vector<napi_value> made;
    std::vector<napi_value> constructors;
  };

  // environment may be null: objects are then made property by property.
  Converter(napi_env env, Environment* environment);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter();

  napi_env env() const { return env_; }
  bool failed() const { return error_.status != napi_ok; }
  const CallError& error() const { return error_; }

  // A new plain object. Its properties are collected, and an object set on
  // a collecting parent joins the parent's collection, until the outermost
  // one is put into an array, set on a made object or finished; it is then
  // made in one step by a constructor compiled for its nested list of
  // property names. So an object must be complete before it is set on its
  // parent, and can be set on one parent only.
  napi_value object();
  // An array of that length; an empty one is collected like an object.
  napi_value array(std::size_t length);
  // The JavaScript value for v, making it first when it is a collected
  // object, with every array filled. The call frame finishes the binding's
  // result with it.
  napi_value finish(napi_value v);
  // Elements are collected too, in runs of like elements set at
  // consecutive indexes, and a run is stored by one call that also makes
  // its objects; an array is complete once it is set on a collecting
  // object or the result is finished.
  void set_element(napi_value array, std::uint32_t index, napi_value value);
  // name is a fixed ASCII identifier with static storage.
  void set(napi_value object, const char* name, napi_value value);

  napi_value string(std::string_view text);
  napi_value int32(std::int32_t v);
  napi_value int64(std::int64_t v);
  napi_value number(double v);
  napi_value boolean(bool v);
  napi_value typed(const xml::TypedValue& v);

 private:
  bool fail(napi_status status, std::string message);
  // The property key for name, created on first use in this call. Names
  // are string literals, so their address identifies them.
  napi_value key(const char* name);
  bool take_strings();

  struct Key {
    const char* name = nullptr;
    napi_value value = nullptr;
  };
  napi_value value_of(napi_value v);
  void add(napi_value object, const char* name, napi_value value, std::uint32_t kind);
  void make(std::size_t open_index);
  void drop(std::size_t open_index, std::size_t start, std::size_t end);
  bool takes(const Open& run, napi_value array, std::uint32_t index, std::size_t start, std::uint32_t entries,
             std::uint32_t kind) const;
  void start_run(std::size_t at, napi_value array, std::uint32_t index, std::uint32_t values, std::uint32_t entries);
  void end_runs();
  void store(const Open& run, std::size_t start, std::size_t end);
  void store_chunk(napi_value array, std::uint32_t index, const Property* props, std::size_t count);
  void store_slowly(napi_value array, std::uint32_t index, const Property* props, std::size_t count);
  napi_value build(const Property* props, std::size_t count);
  napi_value build_slowly(const Property* props, std::size_t count);
  napi_value constructor(const Property* props, std::size_t count);

  napi_env env_;
  Environment* environment_;
  CallError error_;
  // Made on the first key: most calls make every object by a constructor
  // and need none, and clearing the table costs more than such a call's
  // conversion of a small record.
  std::unique_ptr<std::array<Key, 256>> keys_;
  std::vector<Property> props_;
  std::vector<Open> open_;
  std::vector<napi_value> made_;  // by serial; null until made
  std::vector<napi_value> constructors_;  // by shape number, this call's handles
  napi_value undefined_ = nullptr;
  std::unique_ptr<StringCache> strings_;  // the environment's, while this call holds it
  bool strings_tried_ = false;
  bool storage_taken_ = false;  // the lists above are the environment's
  std::uint32_t short_strings_ = 0;
};

// to_js overloads for the field kinds; readers add one per record type, in
// namespace edgar::js, so that the templates below find them.
inline napi_value to_js(Converter& js, std::string_view v) { return js.string(v); }
inline napi_value to_js(Converter& js, std::int32_t v) { return js.int32(v); }
inline napi_value to_js(Converter& js, std::int64_t v) { return js.int64(v); }
inline napi_value to_js(Converter& js, double v) { return js.number(v); }
inline napi_value to_js(Converter& js, bool v) { return js.boolean(v); }
inline napi_value to_js(Converter& js, const xml::TypedValue& v) { return js.typed(v); }

template <class T>
napi_value list_to_js(Converter& js, const std::vector<T>& list) {
  napi_value arr = js.array(list.size());
  for (std::size_t i = 0; i < list.size() && !js.failed(); ++i) {
    js.set_element(arr, static_cast<std::uint32_t>(i), to_js(js, list[i]));
  }
  return arr;
}

template <class T>
napi_value to_js(Converter& js, const std::vector<T>& list) {
  return list_to_js(js, list);
}

template <class T>
void set_field(Converter& js, napi_value object, const char* name, const T& value) {
  if (js.failed()) return;
  js.set(object, name, to_js(js, value));
}

template <class T>
void set_field(Converter& js, napi_value object, const char* name, const std::optional<T>& value) {
  if (value) set_field(js, object, name, *value);
}

}  // namespace edgar::js
