#include "converter.h"

#include "environment.h"
#include "string_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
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

// Objects are made by constructors, one per nested list of property names
// (a shape), compiled once per environment: a function that returns an
// object literal gets fixed hidden classes and in-object properties from V8,
// which costs far less than adding the properties one by one through
// Node-API, and one call makes a record with all its nested records.
namespace {

constexpr std::size_t kMaxArguments = 64;
// V8 makes object literals nested at most this deep inline in optimised
// code; deeper ones go through the runtime, which costs more than a
// separate constructor call for the inner objects.
constexpr std::uint32_t kMaxLiteralDepth = 3;
constexpr std::size_t kMaxShapes = 4096;
// A run of elements is stored by a function of the array, the first index
// and the elements' values; runs hold a power of two elements, so that the
// functions for a kind of element are few.
constexpr std::uint32_t kMaxRunValues = kMaxArguments - 2;
constexpr std::uint32_t kMaxRunElements = 32;

// Collected objects travel as odd pointers, which no real napi_value is
// (they point at aligned handle slots): the serial number shifted left,
// plus 1. The largest serial stands for an empty array, and a made_ entry
// of kFolded for an object that joined its parent's collection.
constexpr std::uint32_t kEmptyArraySerial = 0xffffffffu;
constexpr std::uint32_t kRunSerial = 0xfffffffeu;  // of a run; no object's
const napi_value kFolded = reinterpret_cast<napi_value>(std::uintptr_t{1});

bool is_collected(napi_value v) { return (reinterpret_cast<std::uintptr_t>(v) & 1) != 0; }
std::uint32_t serial_of(napi_value v) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(v) >> 1); }
napi_value collected(std::uint32_t serial) {
  return reinterpret_cast<napi_value>((static_cast<std::uintptr_t>(serial) << 1) | 1);
}

std::uint32_t largest_power_of_two(std::uint32_t n) {
  std::uint32_t p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

void append_name(std::string& s, const char* name) {
  s += '"';
  for (const char* p = name; *p; ++p) {
    if (*p == '"' || *p == '\\') s += '\\';
    s += *p;
  }
  s += "\":";
}

// The source of the constructor, from the postfix entries: an explicit
// stack of member texts, nested objects taking the members before them.
// Entries without a name are the elements of a run, which the function
// stores into its array r from index i on.
std::string constructor_source(const ShapeEntry* entries, std::size_t count, std::size_t arguments) {
  std::vector<std::string> members;
  std::size_t next = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string m;
    if (entries[i].name != nullptr) append_name(m, entries[i].name);
    if (entries[i].kind == 0) {
      m += 'a';
      m += std::to_string(next++);
    } else if (entries[i].kind == 1) {
      m += "[]";
    } else {
      std::size_t items = entries[i].kind - 2;
      m += '{';
      for (std::size_t k = members.size() - items; k < members.size(); ++k) {
        if (k > members.size() - items) m += ',';
        m += members[k];
      }
      m += '}';
      members.resize(members.size() - items);
    }
    members.push_back(std::move(m));
  }
  bool run = count > 0 && entries[count - 1].name == nullptr;
  std::string s = run ? "(function(r,i" : "(function(";
  for (std::size_t i = 0; i < arguments; ++i) {
    if (i || run) s += ',';
    s += 'a';
    s += std::to_string(i);
  }
  if (run) {
    s += "){";
    for (std::size_t k = 0; k < members.size(); ++k) {
      s += k ? "r[i+" + std::to_string(k) + "]=" : std::string("r[i]=");
      s += members[k];
      s += ';';
    }
    s += "})";
    return s;
  }
  s += "){return {";
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (k) s += ',';
    s += members[k];
  }
  s += "};})";
  return s;
}

// Doubles the hash table of the shapes.
void grow(Shapes& shapes) {
  std::vector<Shapes::Slot> slots(shapes.slots.size() * 2, Shapes::Slot{0, Shapes::kNone});
  std::size_t mask = slots.size() - 1;
  for (const Shapes::Slot& slot : shapes.slots) {
    if (slot.number == Shapes::kNone) continue;
    std::size_t at = static_cast<std::size_t>(slot.hash ^ (slot.hash >> 29)) & mask;
    while (slots[at].number != Shapes::kNone) at = (at + 1) & mask;
    slots[at] = slot;
  }
  shapes.slots = std::move(slots);
}

}  // namespace

napi_value Converter::object() {
  if (failed()) return nullptr;
  auto serial = static_cast<std::uint32_t>(made_.size());
  made_.push_back(nullptr);
  open_.push_back(Open{serial, static_cast<std::uint32_t>(props_.size()), 0, 1, 0});
  return collected(serial);
}

napi_value Converter::finish(napi_value v) {
  end_runs();
  return value_of(v);
}

// The runs on top of the stack: their arrays have all their elements.
void Converter::end_runs() {
  while (!failed() && !open_.empty() && open_.back().array != nullptr) make(open_.size() - 1);
}

napi_value Converter::value_of(napi_value v) {
  if (failed()) return nullptr;
  if (!is_collected(v)) return v;
  std::uint32_t serial = serial_of(v);
  if (serial == kEmptyArraySerial) {
    napi_value arr = nullptr;
    napi_status st = napi_create_array_with_length(env_, 0, &arr);
    if (st != napi_ok) fail(st, "Failed to create napi Array");
    return arr;
  }
  if (serial >= made_.size() || made_[serial] == kFolded) {
    fail(napi_generic_failure, "Failed to convert a record: an object was set on two parents");
    return nullptr;
  }
  if (made_[serial] == nullptr) {
    std::size_t i = open_.size();
    while (i > 0 && open_[i - 1].serial != serial) --i;
    if (i == 0) return nullptr;
    make(i - 1);
  }
  return made_[serial];
}

// Adds a property to a collecting object: to the innermost one directly;
// an outer one is made first and then gets the property set.
void Converter::add(napi_value object, const char* name, napi_value value, std::uint32_t kind) {
  std::uint32_t serial = serial_of(object);
  if (serial < made_.size() && made_[serial] == nullptr && !open_.empty() && open_.back().serial == serial &&
      (kind != kEmptyArray || open_.back().depth < kMaxLiteralDepth)) {
    props_.push_back(Property{name, value, kind});
    ++open_.back().items;
    if (kind == kValue) ++open_.back().values;
    if (kind == kEmptyArray) open_.back().depth = std::max<std::uint32_t>(open_.back().depth, 2);
    return;
  }
  napi_value real = value_of(object);
  if (kind == kEmptyArray) value = value_of(collected(kEmptyArraySerial));
  if (failed() || real == nullptr) return;
  set(real, name, value);
}

// Makes the open object open_[i] from its collected properties and drops
// them; usually it is the innermost one, whose properties end props_.
void Converter::make(std::size_t i) {
  std::size_t start = open_[i].start;
  std::size_t end = i + 1 < open_.size() ? open_[i + 1].start : props_.size();
  if (open_[i].array != nullptr) {
    store(open_[i], start, end);
  } else {
    made_[open_[i].serial] = build(props_.data() + start, end - start);
  }
  drop(i, start, end);
}

// Drops open_[i] and its entries, props_[start, end). The ones above it
// move down, also when they have no entries yet and start at the end.
void Converter::drop(std::size_t i, std::size_t start, std::size_t end) {
  props_.erase(props_.begin() + static_cast<std::ptrdiff_t>(start), props_.begin() + static_cast<std::ptrdiff_t>(end));
  for (std::size_t k = i + 1; k < open_.size(); ++k) open_[k].start -= static_cast<std::uint32_t>(end - start);
  open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
}

napi_value Converter::build(const Property* props, std::size_t count) {
  napi_value v = nullptr;
  if (failed()) return v;
  napi_value ctor = count > 0 ? constructor(props, count) : nullptr;
  if (ctor == nullptr) return build_slowly(props, count);
  napi_value args[kMaxArguments];
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (props[i].kind == kValue) args[n++] = props[i].value;
  }
  napi_status st = napi_call_function(env_, undefined_, ctor, n, args, &v);
  if (st != napi_ok) fail(st, "");
  return v;
}

// Without a constructor: every object made and filled through Node-API,
// nested ones first, with an explicit stack.
napi_value Converter::build_slowly(const Property* props, std::size_t count) {
  std::vector<Property> items;
  for (std::size_t i = 0; i < count && !failed(); ++i) {
    Property p = props[i];
    if (p.kind == kEmptyArray) {
      p.value = value_of(collected(kEmptyArraySerial));
    } else if (p.kind >= kObject) {
      std::size_t n = p.kind - kObject;
      napi_value o = nullptr;
      napi_status st = napi_create_object(env_, &o);
      if (st != napi_ok) {
        fail(st, "");
        return nullptr;
      }
      for (std::size_t k = items.size() - n; k < items.size(); ++k) set(o, items[k].name, items[k].value);
      items.resize(items.size() - n);
      p.value = o;
    }
    p.kind = kValue;
    items.push_back(p);
  }
  napi_value o = nullptr;
  if (failed()) return o;
  napi_status st = napi_create_object(env_, &o);
  if (st != napi_ok) {
    fail(st, "");
    return o;
  }
  for (const Property& p : items) set(o, p.name, p.value);
  return o;
}

// The constructor for this shape, compiled on first use in the environment;
// null when there is none (too many values, too many shapes, or compiling
// failed), and the object is then made property by property.
napi_value Converter::constructor(const Property* props, std::size_t count) {
  std::size_t arguments = 0;
  for (std::size_t i = 0; i < count; ++i) arguments += props[i].kind == kValue ? 1 : 0;
  if (arguments > kMaxArguments) return nullptr;
  if (environment_ == nullptr) return nullptr;
  if (undefined_ == nullptr && napi_get_undefined(env_, &undefined_) != napi_ok) return nullptr;
  Shapes& shapes = environment_->shapes;
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < count; ++i) {
    h ^= reinterpret_cast<std::uintptr_t>(props[i].name) + props[i].kind;
    h *= 0x100000001b3ull;
  }
  if (shapes.slots.empty()) shapes.slots.assign(64, Shapes::Slot{0, Shapes::kNone});
  std::size_t mask = shapes.slots.size() - 1;
  std::size_t at = static_cast<std::size_t>(h ^ (h >> 29)) & mask;
  std::uint32_t number = Shapes::kNone;
  for (;; at = (at + 1) & mask) {
    const Shapes::Slot& slot = shapes.slots[at];
    if (slot.number == Shapes::kNone) break;
    if (slot.hash != h) continue;
    const Shape& s = shapes.list[slot.number];
    if (s.entries.size() != count) continue;
    std::size_t i = 0;
    while (i < count && s.entries[i].name == props[i].name && s.entries[i].kind == props[i].kind) ++i;
    if (i == count) {
      number = slot.number;
      break;
    }
  }
  if (number == Shapes::kNone) {
    if (shapes.list.size() >= kMaxShapes) return nullptr;
    Shape s;
    bool literal_safe = true;
    for (std::size_t i = 0; i < count; ++i) {
      s.entries.push_back(ShapeEntry{props[i].name, props[i].kind});
      // In an object literal this name would set the prototype instead.
      if (props[i].name != nullptr && std::strcmp(props[i].name, "__proto__") == 0) literal_safe = false;
    }
    std::string src = constructor_source(s.entries.data(), count, arguments);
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
    shapes.slots[at] = Shapes::Slot{h, number};
    if (shapes.list.size() * 2 > shapes.slots.size()) grow(shapes);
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
  if (length == 0) return collected(kEmptyArraySerial);
  napi_status st = napi_create_array_with_length(env_, length, &v);
  if (st != napi_ok) fail(st, "Failed to create napi Array");
  return v;
}

void Converter::set_element(napi_value array, std::uint32_t index, napi_value value) {
  if (failed()) return;
  // An empty array has no index to set.
  if (is_collected(array)) {
    value_of(value);
    if (!failed()) fail(napi_invalid_arg, "Failed to set element with index `" + std::to_string(index) + "`");
    return;
  }
  std::size_t n = open_.size();
  if (is_collected(value) && n > 0 && open_[n - 1].array == nullptr && open_[n - 1].serial == serial_of(value) &&
      made_[open_[n - 1].serial] == nullptr && open_[n - 1].values <= kMaxRunValues) {
    // The innermost object, complete: it joins the run below it, or starts
    // one, and is made when the run is stored.
    const Open& element = open_[n - 1];
    auto entries = static_cast<std::uint32_t>(props_.size() - element.start + 1);
    std::uint32_t kind = kObject + element.items;
    if (n < 2 || open_[n - 2].array == nullptr || !takes(open_[n - 2], array, index, element.start, entries, kind)) {
      // This array's run, full or of other elements, is stored first.
      if (n >= 2 && open_[n - 2].array == array) make(n - 2);
      if (failed()) return;
      start_run(open_.size() - 1, array, index, open_.back().values, entries);
    }
    Open& run = open_[open_.size() - 2];
    made_[open_.back().serial] = kFolded;
    props_.push_back(Property{nullptr, nullptr, kind});
    open_.pop_back();
    if (++run.items == run.capacity) make(open_.size() - 1);
    return;
  }
  value = value_of(value);
  if (failed()) return;
  // Runs on top are complete unless this element continues the last one.
  while (!failed() && !open_.empty() && open_.back().array != nullptr &&
         !takes(open_.back(), array, index, props_.size(), 1, kValue)) {
    make(open_.size() - 1);
  }
  if (failed()) return;
  if (open_.empty() || open_.back().array == nullptr) start_run(open_.size(), array, index, 1, 1);
  props_.push_back(Property{nullptr, value, kValue});
  Open& run = open_.back();
  if (++run.items == run.capacity) make(open_.size() - 1);
}

// Whether run takes the element at index whose entries (the last, of that
// kind, still to be added) start at props_[start]: the next index of the
// same array, room left, and the same entries as its first element.
bool Converter::takes(const Open& run, napi_value array, std::uint32_t index, std::size_t start, std::uint32_t entries,
                      std::uint32_t kind) const {
  if (run.array != array || run.first + run.items != index || run.items >= run.capacity || run.element_entries != entries ||
      props_[run.start + entries - 1].kind != kind) {
    return false;
  }
  for (std::size_t k = 0; k + 1 < entries; ++k) {
    const Property& a = props_[run.start + k];
    const Property& b = props_[start + k];
    if (a.name != b.name || a.kind != b.kind) return false;
  }
  return true;
}

// A new run in open_ at position at, from index on, of elements with this
// many values and entries.
void Converter::start_run(std::size_t at, napi_value array, std::uint32_t index, std::uint32_t values, std::uint32_t entries) {
  std::uint32_t fit = std::min(kMaxRunElements, kMaxRunValues / std::max<std::uint32_t>(values, 1));
  auto start = static_cast<std::uint32_t>(at < open_.size() ? open_[at].start : props_.size());
  Open run{kRunSerial, start, 0, 0, 0, array, index, entries, largest_power_of_two(fit)};
  open_.insert(open_.begin() + static_cast<std::ptrdiff_t>(at), run);
}

// Stores the elements of a run, props_[start, end), by the function for as
// many like elements as the largest power of two left.
void Converter::store(const Open& run, std::size_t start, std::size_t end) {
  std::uint32_t left = run.items;
  std::uint32_t index = run.first;
  std::size_t at = start;
  while (left > 0 && !failed()) {
    std::uint32_t chunk = largest_power_of_two(left);
    std::size_t count = std::size_t{chunk} * run.element_entries;
    if (at + count > end) break;
    store_chunk(run.array, index, props_.data() + at, count);
    at += count;
    index += chunk;
    left -= chunk;
  }
}

void Converter::store_chunk(napi_value array, std::uint32_t index, const Property* props, std::size_t count) {
  if (failed()) return;
  napi_value fn = constructor(props, count);
  if (fn == nullptr) {
    store_slowly(array, index, props, count);
    return;
  }
  napi_value args[kMaxArguments];
  args[0] = array;
  napi_status st = napi_create_uint32(env_, index, &args[1]);
  std::size_t n = 2;
  for (std::size_t i = 0; i < count && n < kMaxArguments; ++i) {
    if (props[i].kind == kValue) args[n++] = props[i].value;
  }
  napi_value ignored = nullptr;
  if (st == napi_ok) st = napi_call_function(env_, undefined_, fn, n, args, &ignored);
  if (st != napi_ok) fail(st, "Failed to set element with index `" + std::to_string(index) + "`");
}

// Without a function for the run: each element made on its own and set
// through Node-API. The elements are the entries left on an explicit stack
// of member starts.
void Converter::store_slowly(napi_value array, std::uint32_t index, const Property* props, std::size_t count) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t items = props[i].kind >= kObject ? props[i].kind - kObject : 0;
    std::size_t first = items > 0 ? starts[starts.size() - items] : i;
    starts.resize(starts.size() - items);
    starts.push_back(first);
  }
  for (std::size_t k = 0; k < starts.size() && !failed(); ++k) {
    std::size_t last = (k + 1 < starts.size() ? starts[k + 1] : count) - 1;
    napi_value v = props[last].kind == kValue ? props[last].value : build(props + starts[k], last - starts[k]);
    if (failed()) return;
    auto at = static_cast<std::uint32_t>(index + k);
    napi_status st = napi_set_element(env_, array, at, v);
    if (st != napi_ok) fail(st, "Failed to set element with index `" + std::to_string(at) + "`");
  }
}

napi_value Converter::key(const char* name) {
  if (keys_ == nullptr) keys_ = std::make_unique<std::array<Key, 256>>();
  std::array<Key, 256>& keys = *keys_;
  auto h = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(name) * 0x9E3779B97F4A7C15ull >> 56);
  for (std::size_t probe = 0; probe < keys.size(); ++probe) {
    Key& k = keys[(h + probe) % keys.size()];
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
  if (is_collected(object)) {
    // An array set on its object has all its elements.
    end_runs();
    if (failed()) return;
    if (is_collected(value)) {
      std::uint32_t serial = serial_of(value);
      if (serial == kEmptyArraySerial) {
        add(object, name, nullptr, kEmptyArray);
        return;
      }
      // The innermost object, complete, set on the one around it: it joins
      // the parent's collection and is made within it.
      std::size_t n = open_.size();
      if (n >= 2 && open_[n - 1].serial == serial && open_[n - 2].serial == serial_of(object) && made_[serial] == nullptr &&
          made_[serial_of(object)] == nullptr && open_[n - 1].depth < kMaxLiteralDepth) {
        std::uint32_t items = open_[n - 1].items;
        std::uint32_t depth = open_[n - 1].depth + 1;
        std::uint32_t values = open_[n - 1].values;
        made_[serial] = kFolded;
        open_.pop_back();
        props_.push_back(Property{name, nullptr, kObject + items});
        ++open_.back().items;
        open_.back().values += values;
        open_.back().depth = std::max(open_.back().depth, depth);
        return;
      }
    }
    value = value_of(value);
    if (failed()) return;
    add(object, name, value, kValue);
    return;
  }
  value = value_of(value);
  if (failed()) return;
  // Defined as an own data property, as the constructors' literals and
  // JSON.parse make them: a setter on Object.prototype is never run.
  napi_property_descriptor d{};
  d.name = key(name);
  if (d.name == nullptr) d.utf8name = name;
  d.value = value;
  d.attributes = napi_default_jsproperty;
  napi_status st = napi_define_properties(env_, object, 1, &d);
  if (st != napi_ok) fail(st, std::string("Failed to set property with field `") + name + "`");
}

namespace {

// The first short strings of a call are made without the table: a small
// result dies young, so sharing its strings saves little, while the table's
// slots, pushed out of the caches by the allocations since the last call,
// cost a miss each.
constexpr std::uint32_t kUnsharedStrings = 256;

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
  StringCache::Slot* slot = nullptr;
  if (text.size() <= StringCache::kMaxBytes && ++short_strings_ > kUnsharedStrings &&
      (strings_ != nullptr || take_strings())) {
    v = strings_->find(text, slot);
    if (v != nullptr) return v;
  }
  napi_status st = is_ascii(text) ? napi_create_string_latin1(env_, text.data(), text.size(), &v)
                                  : napi_create_string_utf8(env_, text.data(), text.size(), &v);
  if (st != napi_ok) {
    fail(st, "Failed to convert a text into a JavaScript string");
  } else if (slot != nullptr) {
    strings_->remember(slot, text, v);
  }
  return v;
}

bool Converter::take_strings() {
  if (strings_tried_ || environment_ == nullptr) return false;
  strings_tried_ = true;
  strings_ = environment_->take_strings();
  return strings_ != nullptr;
}

Converter::Converter(napi_env env, Environment* environment) : env_(env), environment_(environment) {
  Storage storage;
  if (environment_ != nullptr && environment_->take_storage(storage)) {
    storage_taken_ = true;
    props_.swap(storage.props);
    open_.swap(storage.open);
    made_.swap(storage.made);
    constructors_.swap(storage.constructors);
  }
}

Converter::~Converter() {
  if (strings_ != nullptr) environment_->give_back_strings(std::move(strings_));
  if (storage_taken_) {
    Storage storage{std::move(props_), std::move(open_), std::move(made_), std::move(constructors_)};
    environment_->give_back_storage(storage);
  }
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
