// Error positions of the XML reader, worked out only when a parse fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace edgar::xml {

// A line and column: the line is 1 plus the number of LF bytes before the
// point, the column 1 plus the number of characters (UTF-8 sequences,
// counted by their lead bytes) since the last LF.
struct Position {
  std::size_t line = 1;
  std::size_t column = 1;

  // Moves past the bytes, which follow the point this position names.
  void advance(std::string_view bytes);
  std::string text() const { return std::to_string(line) + ":" + std::to_string(column); }
};

// The position of a byte offset into a document's text. A leading byte
// order mark is not counted.
Position document_position(std::string_view text, std::size_t offset);
inline std::string position_at(std::string_view text, std::size_t offset) {
  return document_position(text, offset).text();
}

// The character at p quoted for a message: itself when printable, escapes
// for control bytes and bytes that are not UTF-8.
std::string quote_char(const char* p, const char* end);

}  // namespace edgar::xml
