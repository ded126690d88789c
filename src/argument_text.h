// The first argument of a call, copied out of the JavaScript string as the
// UTF-8 text the XML reader takes.
#pragma once

#include <node_api.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace edgar::js {

class Environment;

class ArgumentText {
 public:
  // environment may be null: the buffer is then the call's own.
  explicit ArgumentText(Environment* environment) : environment_(environment) {}
  ArgumentText(const ArgumentText&) = delete;
  ArgumentText& operator=(const ArgumentText&) = delete;
  ~ArgumentText();

  // False, with the host's status, when v is not a string.
  bool read(napi_env env, napi_value v, napi_status& status);
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  bool read_pieces(napi_env env, napi_value v, std::size_t units);
  bool read_by_host(napi_env env, napi_value v, std::size_t units, napi_status& status);
  void allocate(std::size_t capacity);

  Environment* environment_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace edgar::js
