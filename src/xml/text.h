// Text conversions shared by the filing readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace edgar::xml {

// Strict integers: optional sign, ASCII digits only, no whitespace, in range.
std::optional<std::int32_t> read_i32(std::string_view s);
std::optional<std::int64_t> read_i64(std::string_view s);
// 1, Y, TRUE / 0, N, FALSE after Unicode full upper-casing of the whole text.
std::optional<bool> read_bool(std::string_view s);
// The double grammar of typed values: digits with an optional point and
// fraction (at least one digit), optional exponent; or inf, infinity, nan in
// any case. Correctly rounded; overflow gives an infinity, underflow a zero.
std::optional<double> read_double(std::string_view s);

// Removes Unicode White_Space from both ends.
std::string_view trim_text(std::string_view s);

// A value read from text by the typed-value rules, before it becomes a
// JavaScript value: exactly "true"/"false", then a 64-bit integer, then a
// double, otherwise the trimmed text.
struct TypedValue {
  enum class Kind : std::uint8_t { boolean, integer, number, text };
  Kind kind = Kind::text;
  bool boolean = false;
  std::int64_t integer = 0;
  double number = 0;
  std::string_view text;  // the trimmed text, for Kind::text
};

TypedValue typed_value(std::string_view text);

}  // namespace edgar::xml
