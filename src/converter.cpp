#include "converter.h"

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

void Converter::set(napi_value object, const char* name, napi_value value) {
  if (failed()) return;
  napi_status st = napi_set_named_property(env_, object, name, value);
  if (st != napi_ok) fail(st, std::string("Failed to set property with field `") + name + "`");
}

napi_value Converter::string(std::string_view text) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_create_string_utf8(env_, text.data(), text.size(), &v);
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
