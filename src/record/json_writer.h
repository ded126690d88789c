// The JSON text of a result, written from the records' field tables: the
// same text as JSON.stringify gives for the object the converter builds
// from the same record. Properties in field order, absent optional fields
// left out, every number (64-bit integers too) as the double JavaScript
// holds, formatted as JavaScript formats it, and texts escaped as
// JSON.stringify escapes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "record/element_list.h"
#include "record/field.h"
#include "xml/text.h"

namespace edgar::record {

// The most bytes a number takes: "-1.2345678901234567e-308", and fewer
// than 22 digits with a sign and a point otherwise.
inline constexpr std::size_t kMaxNumberBytes = 32;

// Writes the JavaScript text of a number (Number.prototype.toString) at out
// and returns its end: the shortest digits that read back as v, exponent
// form from 1e21 and below 1e-6, -0 as 0; NaN and the infinities as null,
// as JSON has them.
char* write_json_number(char* out, double v);

// A growing run of bytes, the JSON text of one result. Property names are
// written as they are: the field tables name them in plain ASCII letters.
class JsonWriter {
 public:
  JsonWriter() = default;
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter();

  std::string_view text() const { return {data_, size_}; }
  // Gives up the text, in a buffer from malloc shrunk to its size, to the
  // caller, who frees it; the writer is empty again.
  char* release();
  // Puts the text so far between head and tail.
  void enclose(std::string_view head, std::string_view tail);
  void raw(std::string_view s) {
    if (s.empty()) return;
    std::memcpy(room(s.size()), s.data(), s.size());
    size_ += s.size();
  }

  // A text as a JSON string, escaped as JSON.stringify escapes it.
  // Malformed UTF-8 (the XML reader hands out none) becomes U+FFFD per
  // maximal subpart, as V8 reads UTF-8.
  void write(std::string_view v);
  void write(std::int32_t v) { write(static_cast<double>(v)); }
  void write(std::int64_t v) { write(static_cast<double>(v)); }
  void write(double v) { size_ = static_cast<std::size_t>(write_json_number(room(kMaxNumberBytes), v) - data_); }
  void write(bool v) { raw(v ? std::string_view("true") : std::string_view("false")); }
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
    raw("[");
    bool first = true;
    for (const auto& e : list) {
      if (!first) raw(",");
      first = false;
      write(e);
    }
    raw("]");
  }
  // A record pointed to from many places (an XBRL context, from each of its
  // facts) is written once; its text is copied after that. Pointed-to
  // records stay as they are while one result is written.
  template <Record T>
  void write(const T* r) {
    auto [at, fresh] = written_.try_emplace(r, Span{size_, 0});
    if (!fresh) return copy(at->second);
    write(*r);
    at->second.size = size_ - at->second.offset;
  }
  template <Record T>
  void write(const T& r) {
    raw("{");
    bool first = true;
    std::apply([&](const auto&... f) { (write_field(first, f.name, r.*f.member), ...); }, T::fields());
    raw("}");
  }

 private:
  // "name": before a value, after a comma unless it is the object's first.
  void key(bool& first, const char* name) {
    std::size_t n = std::strlen(name);
    char* p = room(n + 4);
    if (!first) *p++ = ',';
    first = false;
    *p++ = '"';
    std::memcpy(p, name, n);
    p += n;
    *p++ = '"';
    *p++ = ':';
    size_ = static_cast<std::size_t>(p - data_);
  }
  template <class T>
  void write_field(bool& first, const char* name, const T& v) {
    key(first, name);
    write(v);
  }
  template <class T>
  void write_field(bool& first, const char* name, const std::optional<T>& v) {
    if (v) write_field(first, name, *v);
  }

  // Room for n more bytes at the end of the text.
  char* room(std::size_t n) {
    if (capacity_ - size_ < n) grow(n);
    return data_ + size_;
  }
  void grow(std::size_t n);

  // A run of the text written so far.
  struct Span {
    std::size_t offset;
    std::size_t size;
  };
  void copy(Span span) {
    char* out = room(span.size);
    std::memcpy(out, data_ + span.offset, span.size);
    size_ += span.size;
  }

  std::unordered_map<const void*, Span> written_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace edgar::record
