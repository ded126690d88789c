// The first argument of a call, copied out of the JavaScript string as the
// UTF-8 text the XML reader takes.
#pragma once

#include <node_api.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "xml/window.h"

namespace edgar::js {

class Environment;

// The argument string's UTF-8 text, made piece by piece: pieces of up to
// 65,536 UTF-16 units are copied out of the string, as Latin-1 where that
// is exact, and converted.
class ArgumentSource final : public xml::TextSource {
 public:
  ArgumentSource(napi_env env, Environment* environment) : env_(env), environment_(environment) {}
  ArgumentSource(const ArgumentSource&) = delete;
  ArgumentSource& operator=(const ArgumentSource&) = delete;

  // False when v is not a string (with the host's status) or when the
  // pieces cannot be made (status napi_ok; a pending exception is cleared).
  // first_room: the room the first read is given, in bytes.
  bool start(napi_value v, napi_status& status, std::size_t first_room);
  std::size_t units() const { return units_; }

  // A unit takes at most three bytes, so room for three bytes per unit is
  // asked for.
  std::size_t read(char* out, std::size_t room) override;
  bool exhausted() const override { return failed_ || next_ == units_; }
  // Whether a host call failed while reading; its status.
  bool failed() const { return failed_; }
  napi_status status() const { return status_; }

 private:
  std::size_t read_piece(char* out, std::size_t units);
  // Returns the bytes written: none.
  std::size_t fail(napi_status status) {
    failed_ = true;
    status_ = status;
    return 0;
  }

  napi_env env_;
  Environment* environment_;
  napi_value string_ = nullptr;
  napi_value narrow_ = nullptr;  // (s) => true when no unit of s is above U+00FF
  napi_value slice_ = nullptr;   // (s, start, end) => s.substring(start, end)
  napi_value undefined_ = nullptr;
  std::unique_ptr<char16_t[]> piece_;
  std::size_t units_ = 0;
  std::size_t next_ = 0;  // the first unit not read
  bool test_ = false;     // whether the next piece is tested for Latin-1
  bool failed_ = false;
  napi_status status_ = napi_ok;
};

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
  // Lets the text go (back to the environment, when it keeps it) before
  // the call ends.
  void release();

 private:
  bool read_ascii(napi_env env, napi_value v, napi_status& status);
  bool read_pieces(ArgumentSource& source);
  bool read_by_host(napi_env env, napi_value v, std::size_t units, napi_status& status);
  void allocate(std::size_t capacity);

  Environment* environment_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace edgar::js
