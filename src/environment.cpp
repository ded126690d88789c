#include "environment.h"

#include <utility>

namespace edgar::js {
namespace {

// The text of documents up to about a third of this (three bytes are kept
// per UTF-16 unit) is read into the kept buffer.
constexpr std::size_t kKeptTextBytes = std::size_t{1} << 20;
// Entries of the converter's lists (24 and 8 bytes each) kept.
constexpr std::size_t kKeptEntries = std::size_t{1} << 13;

void delete_environment(napi_env env, void* data, void*) {
  auto* e = static_cast<Environment*>(data);
  for (Shape& s : e->shapes.list) {
    if (s.constructor != nullptr) napi_delete_reference(env, s.constructor);
  }
  if (e->narrow_test != nullptr) napi_delete_reference(env, e->narrow_test);
  if (e->slice != nullptr) napi_delete_reference(env, e->slice);
  delete e;
}

}  // namespace

Environment* Environment::of(napi_env env) {
  void* data = nullptr;
  if (napi_get_instance_data(env, &data) != napi_ok) return nullptr;
  if (data != nullptr) return static_cast<Environment*>(data);
  auto* fresh = new Environment();
  if (napi_set_instance_data(env, fresh, delete_environment, nullptr) != napi_ok) {
    delete fresh;
    return nullptr;
  }
  return fresh;
}

std::unique_ptr<char[]> Environment::take_text(std::size_t& capacity) {
  if (text_ != nullptr && text_capacity_ >= capacity) {
    capacity = text_capacity_;
    text_capacity_ = 0;
    return std::move(text_);
  }
  return std::unique_ptr<char[]>(new char[capacity]);
}

void Environment::give_back_text(std::unique_ptr<char[]> buffer, std::size_t capacity) {
  if (capacity > kKeptTextBytes || capacity <= text_capacity_) return;
  text_ = std::move(buffer);
  text_capacity_ = capacity;
}

std::unique_ptr<StringCache> Environment::take_strings() {
  if (strings_taken_) return nullptr;
  if (strings_ == nullptr) strings_ = std::make_unique<StringCache>();
  strings_taken_ = true;
  strings_->start();
  return std::move(strings_);
}

void Environment::give_back_strings(std::unique_ptr<StringCache> strings) {
  strings_ = std::move(strings);
  strings_taken_ = false;
}

bool Environment::take_storage(Converter::Storage& out) {
  if (storage_taken_) return false;
  storage_taken_ = true;
  std::swap(out, storage_);
  return true;
}

void Environment::give_back_storage(Converter::Storage& storage) {
  storage_taken_ = false;
  // Lists grown by a large result are not kept.
  if (storage.props.capacity() > kKeptEntries || storage.made.capacity() > kKeptEntries) return;
  storage.props.clear();
  storage.open.clear();
  storage.made.clear();
  storage.constructors.clear();
  std::swap(storage, storage_);
}

}  // namespace edgar::js
