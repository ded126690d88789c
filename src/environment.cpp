/*
 * Holds the state that calls in one JavaScript environment share, attached as Node-API instance
 * data and deleted through its finalizer. The text buffer and string table are moved out to a
 * caller and moved back afterwards, whereas the numbers array and the decoders stay here behind
 * strong references. There is no locking, so an instance belongs to its environment's thread.
 */
#include "environment.h"

#include <utility>

namespace edgar::js {
namespace {

// The text of documents up to about a third of this (three bytes are kept
// per UTF-16 unit) is read into the kept buffer.
constexpr std::size_t kKeptTextBytes = std::size_t{1} << 20;
// The numbers of small results' tapes are copied into one kept array.
constexpr std::size_t kKeptNumberBytes = std::size_t{1} << 16;

void delete_environment(napi_env, void* data, void*) { delete static_cast<Environment*>(data); }

}  // namespace

Environment* Environment::of(napi_env env) {
  void* data = nullptr;
  if (napi_get_instance_data(env, &data) != napi_ok) return nullptr;
  if (data != nullptr) return static_cast<Environment*>(data);
  auto* fresh = new Environment();
  fresh->env_ = env;
  if (napi_set_instance_data(env, fresh, delete_environment, nullptr) != napi_ok) {
    // The host did not take ownership, so its finalizer will not run for this object.
    delete fresh;
    return nullptr;
  }
  return fresh;
}

std::unique_ptr<char[]> Environment::take_text(std::size_t& capacity) {
  if (text_ != nullptr && text_capacity_ >= capacity) {
    capacity = text_capacity_;
    // Zero capacity marks the buffer as gone, so that a buffer of up to kKeptTextBytes can be
    // accepted back.
    text_capacity_ = 0;
    return std::move(text_);
  }
  return std::unique_ptr<char[]>(new char[capacity]);
}

void Environment::give_back_text(std::unique_ptr<char[]> buffer, std::size_t capacity) {
  // A rejected buffer is freed when the parameter goes out of scope; otherwise the larger one
  // replaces the kept one.
  if (capacity > kKeptTextBytes || capacity <= text_capacity_) return;
  text_ = std::move(buffer);
  text_capacity_ = capacity;
}

std::unique_ptr<StringCache> Environment::take_strings() {
  if (strings_taken_) return nullptr;
  if (strings_ == nullptr) strings_ = std::make_unique<StringCache>();
  // The flag is needed because a null strings_ could also mean that no table was made yet.
  strings_taken_ = true;
  strings_->start();
  return std::move(strings_);
}

void Environment::give_back_strings(std::unique_ptr<StringCache> strings) {
  strings_ = std::move(strings);
  strings_taken_ = false;
}

Environment::~Environment() {
  for (const KeptDecoder& d : decoders_) {
    for (napi_ref r : {d.start, d.put, d.decode, d.extend}) napi_delete_reference(env_, r);
  }
  if (numbers_ != nullptr) napi_delete_reference(env_, numbers_);
  if (narrow_test != nullptr) napi_delete_reference(env_, narrow_test);
  if (slice != nullptr) napi_delete_reference(env_, slice);
}

// The limit is 65536 bytes, or 8192 doubles. The array is shared, so its contents last only until
// the next user overwrites them.
napi_value Environment::numbers(napi_env env, std::size_t bytes, void*& data) {
  if (bytes > kKeptNumberBytes) return nullptr;
  napi_value array = nullptr;
  if (numbers_ == nullptr) {
    if (numbers_tried_) return nullptr;
    // Set before the attempt, so a failed allocation is not repeated on every call.
    numbers_tried_ = true;
    napi_value buffer = nullptr;
    if (napi_create_arraybuffer(env, kKeptNumberBytes, &numbers_data_, &buffer) != napi_ok ||
        napi_create_typedarray(env, napi_float64_array, kKeptNumberBytes / sizeof(double), buffer, 0, &array) != napi_ok ||
        napi_create_reference(env, array, 1, &numbers_) != napi_ok) {
      numbers_ = nullptr;
      return nullptr;
    }
  } else if (napi_get_reference_value(env, numbers_, &array) != napi_ok) {
    return nullptr;
  }
  // The pointer stays valid because the reference keeps the array and its buffer alive.
  data = numbers_data_;
  return array;
}

bool Environment::decoder(napi_env env, const void* key, Decoder& out) const {
  for (const KeptDecoder& d : decoders_) {
    if (d.key != key) continue;
    return napi_get_reference_value(env, d.start, &out.start) == napi_ok &&
           napi_get_reference_value(env, d.put, &out.put) == napi_ok &&
           napi_get_reference_value(env, d.decode, &out.decode) == napi_ok &&
           napi_get_reference_value(env, d.extend, &out.extend) == napi_ok;
  }
  return false;
}

void Environment::keep_decoder(napi_env env, const void* key, const Decoder& functions) {
  // The references start as null so that the cleanup below can tell which ones were created before
  // a failure.
  KeptDecoder d{key, nullptr, nullptr, nullptr, nullptr};
  if (napi_create_reference(env, functions.start, 1, &d.start) == napi_ok &&
      napi_create_reference(env, functions.put, 1, &d.put) == napi_ok &&
      napi_create_reference(env, functions.decode, 1, &d.decode) == napi_ok &&
      napi_create_reference(env, functions.extend, 1, &d.extend) == napi_ok) {
    decoders_.push_back(d);
    return;
  }
  for (napi_ref r : {d.start, d.put, d.decode, d.extend}) {
    if (r != nullptr) napi_delete_reference(env, r);
  }
}

}  // namespace edgar::js
