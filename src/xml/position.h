// Error positions of the XML reader, worked out only when a parse fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace edgar::xml {

// "line:column" of a byte offset: the line is 1 plus the number of LF bytes
// before it, the column 1 plus the number of characters (UTF-8 sequences,
// counted by their lead bytes) since the last LF. A leading byte order mark
// is not counted.
std::string position_at(std::string_view text, std::size_t offset);

// The character at p quoted for a message: itself when printable, escapes
// for control bytes and bytes that are not UTF-8.
std::string quote_char(const char* p, const char* end);

}  // namespace edgar::xml
