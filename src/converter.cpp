#include "converter.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace edgar::js {

bool Converter::fail(napi_status status, std::string message) {
  if (!failed()) {
    error_.status = status;
    error_.message = std::move(message);
  }
  return false;
}

napi_value Converter::object() {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_create_object(env_, &v);
  if (st != napi_ok) fail(st, "");
  return v;
}

napi_value Converter::array(std::size_t length) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_create_array_with_length(env_, length, &v);
  if (st != napi_ok) fail(st, "Failed to create napi Array");
  return v;
}

void Converter::set_element(napi_value array, std::uint32_t index, napi_value value) {
  if (failed()) return;
  napi_status st = napi_set_element(env_, array, index, value);
  if (st != napi_ok) fail(st, "Failed to set element with index `" + std::to_string(index) + "`");
}

napi_value Converter::key(const char* name) {
  auto h = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(name) * 0x9E3779B97F4A7C15ull >> 56);
  for (std::size_t probe = 0; probe < keys_.size(); ++probe) {
    Key& k = keys_[(h + probe) % keys_.size()];
    if (k.name == name) return k.value;
    if (k.name != nullptr) continue;
    napi_value v = nullptr;
    if (napi_create_string_latin1(env_, name, std::strlen(name), &v) != napi_ok) return nullptr;
    k.name = name;
    k.value = v;
    return v;
  }
  return nullptr;  // table full: the caller sets by name
}

void Converter::set(napi_value object, const char* name, napi_value value) {
  if (failed()) return;
  napi_value k = key(name);
  napi_status st = k != nullptr ? napi_set_property(env_, object, k, value) : napi_set_named_property(env_, object, name, value);
  if (st != napi_ok) fail(st, std::string("Failed to set property with field `") + name + "`");
}

namespace {

// True when every byte is below 0x80: such UTF-8 is also Latin-1, and V8
// takes one-byte text without decoding it.
bool is_ascii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  std::uint64_t any = 0;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    any |= w;
  }
  for (; n > 0; ++p, --n) any |= static_cast<unsigned char>(*p);
  return (any & 0x8080808080808080ull) == 0;
}

}  // namespace

napi_value Converter::string(std::string_view text) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = is_ascii(text) ? napi_create_string_latin1(env_, text.data(), text.size(), &v)
                                  : napi_create_string_utf8(env_, text.data(), text.size(), &v);
  if (st != napi_ok) fail(st, "Failed to convert a text into a JavaScript string");
  return v;
}

napi_value Converter::int32(std::int32_t i) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_create_int32(env_, i, &v);
  if (st != napi_ok) fail(st, "Failed to convert a 32-bit integer into a JavaScript value");
  return v;
}

napi_value Converter::int64(std::int64_t i) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_create_int64(env_, i, &v);
  if (st != napi_ok) fail(st, "Failed to convert a 64-bit integer into a JavaScript value");
  return v;
}

napi_value Converter::number(double d) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_create_double(env_, d, &v);
  if (st != napi_ok) fail(st, "Failed to convert a double into a JavaScript value");
  return v;
}

napi_value Converter::boolean(bool b) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_get_boolean(env_, b, &v);
  if (st != napi_ok) fail(st, "Failed to convert a boolean into a JavaScript value");
  return v;
}

napi_value Converter::typed(const xml::TypedValue& t) {
  switch (t.kind) {
    case xml::TypedValue::Kind::boolean:
      return boolean(t.boolean);
    case xml::TypedValue::Kind::integer:
      return int64(t.integer);
    case xml::TypedValue::Kind::number:
      return number(t.number);
    case xml::TypedValue::Kind::text:
      break;
  }
  return string(t.text);
}

}  // namespace edgar::js
