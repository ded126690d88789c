#include "converter.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace edgar::js {

bool Converter::fail(napi_status status, std::string message) {
  if (!failed()) {
    error_.status = status;
    error_.message = std::move(message);
  }
  return false;
}

// Objects are made by constructors, one per list of property names (a
// shape), compiled once per environment: a function that returns an object
// literal gets a fixed hidden class and in-object properties from V8, which
// costs far less than adding the properties one by one through Node-API.
namespace {

constexpr std::size_t kMaxShapeProperties = 32;
constexpr std::size_t kMaxShapes = 4096;

struct Shape {
  std::vector<const char*> names;
  napi_ref constructor = nullptr;  // null when it could not be compiled
};

struct Shapes {
  std::vector<Shape> list;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_hash;
};

void delete_shapes(napi_env env, void* data, void*) {
  auto* shapes = static_cast<Shapes*>(data);
  for (Shape& s : shapes->list) {
    if (s.constructor != nullptr) napi_delete_reference(env, s.constructor);
  }
  delete shapes;
}

// A collected object travels as an odd pointer, which no real napi_value is
// (they point at aligned handle slots): its serial number shifted left, plus 1.
bool is_collected(napi_value v) { return (reinterpret_cast<std::uintptr_t>(v) & 1) != 0; }
std::uint32_t serial_of(napi_value v) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(v) >> 1); }
napi_value collected(std::uint32_t serial) {
  return reinterpret_cast<napi_value>((static_cast<std::uintptr_t>(serial) << 1) | 1);
}

std::string constructor_source(const char* const* names, std::size_t count) {
  std::string s = "(function(";
  for (std::size_t i = 0; i < count; ++i) s += (i ? ",a" : "a") + std::to_string(i);
  s += "){return {";
  for (std::size_t i = 0; i < count; ++i) {
    s += i ? ",\"" : "\"";
    for (const char* p = names[i]; *p; ++p) {
      if (*p == '"' || *p == '\\') s += '\\';
      s += *p;
    }
    s += "\":a" + std::to_string(i);
  }
  s += "};})";
  return s;
}

}  // namespace

napi_value Converter::object() {
  if (failed()) return nullptr;
  auto serial = static_cast<std::uint32_t>(made_.size());
  made_.push_back(nullptr);
  open_.push_back(Open{serial, static_cast<std::uint32_t>(props_.size())});
  return collected(serial);
}

napi_value Converter::finish(napi_value v) {
  if (!is_collected(v) || failed()) return failed() ? nullptr : v;
  std::uint32_t serial = serial_of(v);
  if (made_[serial] == nullptr) {
    std::size_t i = open_.size();
    while (i > 0 && open_[i - 1].serial != serial) --i;
    if (i == 0) return nullptr;
    make(i - 1);
  }
  return made_[serial];
}

// Makes the open object open_[i] from its collected properties and drops
// them; usually it is the innermost one, whose properties end props_.
void Converter::make(std::size_t i) {
  std::size_t start = open_[i].start;
  std::size_t end = i + 1 < open_.size() ? open_[i + 1].start : props_.size();
  made_[open_[i].serial] = build(props_.data() + start, end - start);
  if (end == props_.size()) {
    props_.resize(start);
  } else {
    props_.erase(props_.begin() + static_cast<std::ptrdiff_t>(start), props_.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t k = i + 1; k < open_.size(); ++k) open_[k].start -= static_cast<std::uint32_t>(end - start);
  }
  open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
}

napi_value Converter::build(const Property* props, std::size_t count) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_value ctor = count > 0 ? constructor(props, count) : nullptr;
  if (ctor != nullptr) {
    napi_value args[kMaxShapeProperties];
    for (std::size_t i = 0; i < count; ++i) args[i] = props[i].value;
    napi_status st = napi_call_function(env_, undefined_, ctor, count, args, &v);
    if (st != napi_ok) fail(st, "");
    return v;
  }
  napi_status st = napi_create_object(env_, &v);
  if (st != napi_ok) {
    fail(st, "");
    return v;
  }
  for (std::size_t i = 0; i < count && !failed(); ++i) set(v, props[i].name, props[i].value);
  return v;
}

// The constructor for this list of names, compiled on first use in the
// environment; null when there is none (too many names, too many shapes,
// or compiling failed), and the object is then made property by property.
napi_value Converter::constructor(const Property* props, std::size_t count) {
  if (count > kMaxShapeProperties) return nullptr;
  if (shapes_ == nullptr) {
    void* data = nullptr;
    if (napi_get_instance_data(env_, &data) != napi_ok) return nullptr;
    if (data == nullptr) {
      auto* fresh = new Shapes();
      if (napi_set_instance_data(env_, fresh, delete_shapes, nullptr) != napi_ok) {
        delete fresh;
        return nullptr;
      }
      data = fresh;
    }
    if (napi_get_undefined(env_, &undefined_) != napi_ok) return nullptr;
    shapes_ = data;
  }
  auto& shapes = *static_cast<Shapes*>(shapes_);
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < count; ++i) {
    h ^= reinterpret_cast<std::uintptr_t>(props[i].name);
    h *= 0x100000001b3ull;
  }
  std::vector<std::uint32_t>& bucket = shapes.by_hash[h];
  std::uint32_t number = 0;
  bool found = false;
  for (std::uint32_t n : bucket) {
    const Shape& s = shapes.list[n];
    if (s.names.size() != count) continue;
    std::size_t i = 0;
    while (i < count && s.names[i] == props[i].name) ++i;
    if (i == count) {
      number = n;
      found = true;
      break;
    }
  }
  if (!found) {
    if (shapes.list.size() >= kMaxShapes) return nullptr;
    Shape s;
    bool literal_safe = true;
    for (std::size_t i = 0; i < count; ++i) {
      s.names.push_back(props[i].name);
      // In an object literal this name would set the prototype instead.
      if (std::strcmp(props[i].name, "__proto__") == 0) literal_safe = false;
    }
    std::string src = constructor_source(s.names.data(), count);
    napi_value script = nullptr, fn = nullptr;
    if (!literal_safe || napi_create_string_utf8(env_, src.data(), src.size(), &script) != napi_ok ||
        napi_run_script(env_, script, &fn) != napi_ok || napi_create_reference(env_, fn, 1, &s.constructor) != napi_ok) {
      napi_value ignored = nullptr;
      bool pending = false;
      if (napi_is_exception_pending(env_, &pending) == napi_ok && pending) napi_get_and_clear_last_exception(env_, &ignored);
      s.constructor = nullptr;
    }
    number = static_cast<std::uint32_t>(shapes.list.size());
    shapes.list.push_back(std::move(s));
    bucket.push_back(number);
  }
  const Shape& s = shapes.list[number];
  if (s.constructor == nullptr) return nullptr;
  if (constructors_.size() <= number) constructors_.resize(number + 1, nullptr);
  if (constructors_[number] == nullptr && napi_get_reference_value(env_, s.constructor, &constructors_[number]) != napi_ok) {
    return nullptr;
  }
  return constructors_[number];
}

napi_value Converter::array(std::size_t length) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_status st = napi_create_array_with_length(env_, length, &v);
  if (st != napi_ok) fail(st, "Failed to create napi Array");
  return v;
}

void Converter::set_element(napi_value array, std::uint32_t index, napi_value value) {
  value = finish(value);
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
  value = finish(value);
  if (failed()) return;
  if (is_collected(object)) {
    std::uint32_t serial = serial_of(object);
    if (made_[serial] == nullptr && !open_.empty() && open_.back().serial == serial) {
      props_.push_back(Property{name, value});
      return;
    }
    // Not the innermost open object: make it now and set the property on it.
    object = finish(object);
    if (failed() || object == nullptr) return;
  }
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
