// Conversions of JavaScript string contents to the UTF-8 text the XML reader
// takes. Both write into a buffer large enough for the worst case (two bytes
// per Latin-1 byte, three per UTF-16 unit) and return the bytes written;
// runs of ASCII, the bulk of every filing, are copied sixteen characters at
// a time.
#pragma once

#include <cstddef>

namespace edgar::js {

std::size_t latin1_to_utf8(const unsigned char* in, std::size_t n, char* out);

// A lone surrogate becomes U+FFFD, as the host's own UTF-8 conversion does.
// A lead surrogate in the last unit is taken as lone: a caller converting a
// string piece by piece ends its pieces before one that is followed by more.
std::size_t utf16_to_utf8(const char16_t* in, std::size_t n, char* out);

}  // namespace edgar::js
