// What the module keeps for each JavaScript environment, as its instance
// data: the result decoders compiled for it, and storage that calls reuse
// instead of allocating their own. A call takes reused storage out for its
// own time, so that a call made while another one runs simply allocates its
// own, and storage is kept only while it is small, so that one large call
// leaves no large memory behind.
#pragma once

#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "decoder.h"
#include "string_cache.h"

namespace edgar::js {

class Environment {
 public:
  // The data of env, made on its first call; null when the host cannot
  // keep it, and calls then allocate everything themselves.
  static Environment* of(napi_env env);

  ~Environment();

  // The functions of the decoder kept under key, as this call's handles;
  // false before one is kept.
  bool decoder(napi_env env, const void* key, Decoder& out) const;
  void keep_decoder(napi_env env, const void* key, const Decoder& functions);

  // The kept Float64Array for the numbers of a result tape and its data,
  // when bytes fit in it; null otherwise.
  napi_value numbers(napi_env env, std::size_t bytes, void*& data);

  // The functions that long arguments are read with (argument_text.cpp),
  // made on first use.
  napi_ref narrow_test = nullptr;
  napi_ref slice = nullptr;

  // A text buffer of at least capacity bytes, the kept one when it is
  // large enough; its capacity replaces the argument.
  std::unique_ptr<char[]> take_text(std::size_t& capacity);
  void give_back_text(std::unique_ptr<char[]> buffer, std::size_t capacity);

  // The string table, started for a new call; null while another call of
  // this environment holds it.
  std::unique_ptr<StringCache> take_strings();
  void give_back_strings(std::unique_ptr<StringCache> strings);

 private:
  std::unique_ptr<char[]> text_;
  std::size_t text_capacity_ = 0;
  std::unique_ptr<StringCache> strings_;
  bool strings_taken_ = false;
  // One reference per function: getting a reference's value costs far
  // less than looking an element up in an array.
  struct KeptDecoder {
    const void* key;
    napi_ref start, put, decode, extend;
  };
  napi_env env_ = nullptr;
  std::vector<KeptDecoder> decoders_;
  napi_ref numbers_ = nullptr;
  void* numbers_data_ = nullptr;
  bool numbers_tried_ = false;
};

}  // namespace edgar::js
