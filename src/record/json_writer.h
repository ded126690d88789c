// The JSON text of a result, written from the records' field tables: the
// same text as JSON.stringify gives for the object the converter builds
// from the same record. Properties in field order, absent optional fields
// left out, every number (64-bit integers too) as the double JavaScript
// holds, formatted as JavaScript formats it, and texts escaped as
// JSON.stringify escapes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "record/element_list.h"
#include "record/field.h"
#include "xml/text.h"

namespace edgar::record {

// Appends the JavaScript text of a number (Number.prototype.toString):
// the shortest digits that read back as v, exponent form from 1e21 and
// below 1e-6, -0 as 0; NaN and the infinities as null, as JSON has them.
void append_json_number(std::string& out, double v);

// Appends a text as a JSON string. Malformed UTF-8 (the XML reader hands
// out none) becomes U+FFFD per maximal subpart, as V8 reads UTF-8.
void append_json_string(std::string& out, std::string_view text);

class JsonWriter {
 public:
  std::string& text() { return out_; }
  void raw(std::string_view s) { out_ += s; }

  void write(std::string_view v) { append_json_string(out_, v); }
  void write(std::int32_t v) { append_json_number(out_, v); }
  void write(std::int64_t v) { append_json_number(out_, static_cast<double>(v)); }
  void write(double v) { append_json_number(out_, v); }
  void write(bool v) { out_ += v ? "true" : "false"; }
  void write(const xml::TypedValue& v) {
    switch (v.kind) {
      case xml::TypedValue::Kind::boolean:
        return write(v.boolean);
      case xml::TypedValue::Kind::integer:
        return write(v.integer);
      case xml::TypedValue::Kind::number:
        return write(v.number);
      case xml::TypedValue::Kind::text:
        return write(v.text);
    }
  }
  template <List L>
  void write(const L& list) {
    out_ += '[';
    bool first = true;
    for (const auto& e : list) {
      if (!first) out_ += ',';
      first = false;
      write(e);
    }
    out_ += ']';
  }
  template <Record T>
  void write(const T* r) {
    write(*r);
  }
  template <Record T>
  void write(const T& r) {
    out_ += '{';
    bool first = true;
    std::apply([&](const auto&... f) { (write_field(first, f.name, r.*f.member), ...); }, T::fields());
    out_ += '}';
  }

  // "name": before a value, after a comma unless it is the object's first.
  void key(bool& first, const char* name) {
    if (!first) out_ += ',';
    first = false;
    append_json_string(out_, name);
    out_ += ':';
  }

 private:
  template <class T>
  void write_field(bool& first, const char* name, const T& v) {
    key(first, name);
    write(v);
  }
  template <class T>
  void write_field(bool& first, const char* name, const std::optional<T>& v) {
    if (v) write_field(first, name, *v);
  }

  std::string out_;
};

}  // namespace edgar::record
