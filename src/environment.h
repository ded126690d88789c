// What the module keeps for each JavaScript environment, as its instance
// data: the object constructors compiled for it, and storage that calls
// reuse instead of allocating their own. A call takes reused storage out for
// its own time, so that a call made from inside another one (from a setter
// that an array element runs) simply allocates its own, and storage is kept
// only while it is small, so that one large call leaves no large memory
// behind.
#pragma once

#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "converter.h"
#include "string_cache.h"

namespace edgar::js {

// One property of a shape, in the converter's postfix order: its name and
// what it holds (a value, an empty array or a nested object).
struct ShapeEntry {
  const char* name;
  std::uint32_t kind;
};

// A nested list of property names and the constructor compiled for it.
struct Shape {
  std::vector<ShapeEntry> entries;
  napi_ref constructor = nullptr;  // null when it could not be compiled
};

struct Shapes {
  std::vector<Shape> list;
  // Shape numbers by the hash of their entries: open addressing with
  // linear probing, at most half full; an empty slot has kNone.
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct Slot {
    std::uint64_t hash;
    std::uint32_t number;
  };
  std::vector<Slot> slots;
};

class Environment {
 public:
  // The data of env, made on its first call; null when the host cannot
  // keep it, and calls then allocate everything themselves.
  static Environment* of(napi_env env);

  Shapes shapes;

  // The functions that long arguments are read with (argument_text.cpp),
  // made on first use.
  napi_ref narrow_test = nullptr;
  napi_ref slice = nullptr;

  // A text buffer of at least capacity bytes, the kept one when it is
  // large enough; its capacity replaces the argument.
  std::unique_ptr<char[]> take_text(std::size_t& capacity);
  void give_back_text(std::unique_ptr<char[]> buffer, std::size_t capacity);

  // The lists of the last conversion, emptied; false while another call of
  // this environment holds them.
  bool take_storage(Converter::Storage& out);
  void give_back_storage(Converter::Storage& storage);

  // The string table, started for a new call; null while another call of
  // this environment holds it.
  std::unique_ptr<StringCache> take_strings();
  void give_back_strings(std::unique_ptr<StringCache> strings);

 private:
  std::unique_ptr<char[]> text_;
  std::size_t text_capacity_ = 0;
  std::unique_ptr<StringCache> strings_;
  bool strings_taken_ = false;
  Converter::Storage storage_;
  bool storage_taken_ = false;
};

}  // namespace edgar::js
