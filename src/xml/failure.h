// Reader failures travel as values up to the call frame, which alone throws.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace edgar::xml {

struct ReaderFailure {
  std::string message;
};

inline ReaderFailure not_found_error(std::string_view name) {
  std::string m(name);
  m += " not found";
  return ReaderFailure{std::move(m)};
}

// A record or the failure that stopped its reader.
template <class T>
class Outcome {
 public:
  Outcome(T value) : v_(std::move(value)) {}
  Outcome(ReaderFailure f) : v_(std::move(f)) {}
  bool ok() const { return v_.index() == 0; }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  ReaderFailure& failure() { return std::get<1>(v_); }

 private:
  std::variant<T, ReaderFailure> v_;
};

}  // namespace edgar::xml
