#include "xml/position.h"

#include "xml/chars.h"

namespace edgar::xml {

void Position::advance(std::string_view bytes) {
  // Lines by LF bytes; the column restarts after the last one.
  std::size_t last_lf = bytes.rfind('\n');
  std::string_view tail = bytes;
  if (last_lf != std::string_view::npos) {
    for (std::size_t i = 0; i <= last_lf; ++i) line += bytes[i] == '\n';
    column = 1;
    tail = bytes.substr(last_lf + 1);
  }
  for (char c : tail) column += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

Position document_position(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  if (offset < i) i = offset;
  Position p;
  p.advance(text.substr(i, offset - i));
  return p;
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
