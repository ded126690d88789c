#include "xml/position.h"

#include "xml/chars.h"

namespace edgar::xml {

std::string position_at(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  if (offset < i) i = offset;
  std::size_t line = 1, column = 1;
  for (; i < offset; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

std::string quote_char(const char* p, const char* end) {
  static const char kHex[] = "0123456789ABCDEF";
  auto c = static_cast<unsigned char>(*p);
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  char32_t cp = 0;
  int n = chars::decode_utf8(p, end, cp);
  if (n == 0 || c < 0x20) {
    std::string s = "\\x";
    s += kHex[c >> 4];
    s += kHex[c & 15];
    return s;
  }
  return std::string(p, static_cast<std::size_t>(n));
}

}  // namespace edgar::xml
