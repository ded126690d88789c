// Turns reader records into JavaScript values through a tape.
//
// A record is written, field by field as its field table lists them, to a
// tape of numbers (flags, integers, doubles, list lengths and the presence
// masks of optional fields) and a list of strings made here. The decoder for
// the record type, JavaScript compiled once per environment, then reads the
// tape and builds every object with object literals: one compiled literal per
// record type and set of present fields, which V8 gives fixed hidden classes,
// own data properties in field order, and no setter of a prototype runs.
// Nothing is visible to JavaScript until the decoder returns the whole
// result. The first failing Node-API call is kept as the conversion's error;
// the call frame throws it.
#pragma once

#include <node_api.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "decoder.h"
#include "record/field.h"
#include "string_cache.h"
#include "xml/text.h"

namespace edgar::js {

class Environment;

class Converter {
 public:
  // environment may be null: the decoder is then compiled for this call.
  Converter(napi_env env, Environment* environment);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter();

  napi_env env() const { return env_; }
  bool failed() const { return error_.status != napi_ok; }
  const CallError& error() const { return error_; }

  // The JavaScript value of a whole result; null once the conversion failed.
  template <record::Record T>
  napi_value build(const T& result) {
    write(result);
    return decode(decoder_source<T>());
  }

 private:
  void number(double v) { numbers_.push_back(v); }
  void string(std::string_view text);
  bool fail(napi_status status, std::string message);
  napi_value decode(const DecoderSource& source);
  napi_status make_numbers(napi_value& out);

  void write(std::string_view v) { string(v); }
  void write(std::int32_t v) { number(v); }
  void write(std::int64_t v) { number(static_cast<double>(v)); }
  void write(double v) { number(v); }
  void write(bool v) { number(v ? 1 : 0); }
  void write(const xml::TypedValue& v);
  template <class T>
  void write(const std::vector<T>& list) {
    number(static_cast<double>(list.size()));
    for (const T& e : list) write(e);
  }
  template <record::Record T>
  void write(const T* r) {
    write(*r);
  }
  // The mask of the present optional fields, then the fields in order.
  template <record::Record T>
  void write(const T& r) {
    std::apply(
        [&](const auto&... f) {
          if constexpr (record::optional_fields<T>() > 0) {
            std::uint32_t mask = 0, bit = 0;
            (
                [&] {
                  if constexpr (record::is_optional<typename std::remove_cvref_t<decltype(f)>::type>) {
                    mask |= std::uint32_t{(r.*f.member).has_value()} << bit++;
                  }
                }(),
                ...);
            number(mask);
          }
          (write_field(r.*f.member), ...);
        },
        T::fields());
  }
  template <class T>
  void write_field(const T& v) {
    write(v);
  }
  template <class T>
  void write_field(const std::optional<T>& v) {
    if (v) write(*v);
  }

  napi_env env_;
  Environment* environment_;
  CallError error_;
  std::vector<double> numbers_;
  std::vector<napi_value> strings_;
  std::unique_ptr<StringCache> cache_;  // the environment's, while this call holds it
  bool cache_tried_ = false;
  std::uint32_t short_strings_ = 0;
};

}  // namespace edgar::js
