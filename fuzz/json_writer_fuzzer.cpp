// libFuzzer harness over the JSON writer: every record the filing readers
// make of a document the XML reader accepts is written as JSON, and so are
// the input's raw bytes as a text and its first eight bytes as a double.
// Whatever it writes must be valid JSON (strings of well-formed UTF-8 with
// no raw control character), and a number must read back as its double.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "form13f/info_table.h"
#include "form13f/submission.h"
#include "ownership/ownership_document.h"
#include "record/json_writer.h"
#include "xbrl/instance.h"
#include "xml/document.h"

namespace {

// A strict JSON checker for one value; aborts on anything else.
class Checker {
 public:
  // Holds only pointers into the caller's text, so that text must outlive the checker.
  explicit Checker(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}
  void whole() {
    value(0);
    // Nothing may follow the value, not even a space. This also catches a leading zero: in 01,
    // number() stops after the 0 and the 1 is left over.
    if (p_ != end_) std::abort();
  }

 private:
  // Gives '\0' at the end of the text. No caller accepts that character, so a text cut short
  // aborts like a wrong one.
  char peek() const { return p_ < end_ ? *p_ : '\0'; }
  void expect(char c) {
    if (peek() != c) std::abort();
    ++p_;
  }
  void literal(const char* word) {
    std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) std::abort();
    p_ += n;
  }
  void value(int depth) {
    // Bounds the recursion. The outermost value has depth 0, so a value inside 64 containers
    // passes and one inside 65 aborts.
    if (depth > 64) std::abort();
    switch (peek()) {
      case '{':
        ++p_;
        if (peek() == '}') {
          ++p_;
          return;
        }
        // A key must follow each comma, so a trailing comma aborts in string().
        for (;;) {
          string();
          expect(':');
          value(depth + 1);
          if (peek() == '}') break;
          expect(',');
        }
        ++p_;
        return;
      case '[':
        ++p_;
        if (peek() == ']') {
          ++p_;
          return;
        }
        for (;;) {
          value(depth + 1);
          if (peek() == ']') break;
          expect(',');
        }
        ++p_;
        return;
      case '"':
        return string();
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        return number();
    }
  }
  // Needs at least one digit, so number() refuses a bare minus, "1." and "1e+".
  void digits() {
    if (!(peek() >= '0' && peek() <= '9')) std::abort();
    while (peek() >= '0' && peek() <= '9') ++p_;
  }
  void number() {
    if (peek() == '-') ++p_;
    if (peek() == '0') {
      ++p_;
    } else {
      digits();
    }
    if (peek() == '.') {
      ++p_;
      digits();
    }
    if (peek() == 'e' || peek() == 'E') {
      ++p_;
      if (peek() == '+' || peek() == '-') ++p_;
      digits();
    }
  }
  void string() {
    expect('"');
    for (;;) {
      if (p_ == end_) std::abort();
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) std::abort();
      if (c == '\\') {
        ++p_;
        // strchr also finds the terminator of its list, so a backslash that ends the text, seen
        // here as '\0', needs the separate test below.
        char e = peek();
        if (e == 'u') {
          // The four steps end on the last hex digit; the step shared by all escapes then moves
          // past it.
          for (int i = 0; i < 4; ++i) {
            ++p_;
            if (!std::isxdigit(static_cast<unsigned char>(peek()))) std::abort();
          }
        } else if (std::strchr("\"\\/bfnrt", e) == nullptr || e == '\0') {
          std::abort();
        }
        ++p_;
        continue;
      }
      p_ += utf8_length(c);
    }
    ++p_;
  }
  // The length of the well-formed character at p_; aborts on a malformed one.
  std::size_t utf8_length(unsigned char b) const {
    // c0 and c1 could only start overlong forms, and f5 and above only values past 0x10ffff, so
    // they give 0, as continuation bytes do.
    std::size_t n = b < 0x80 ? 1 : b >= 0xc2 && b <= 0xdf ? 2 : b >= 0xe0 && b <= 0xef ? 3 : b >= 0xf0 && b <= 0xf4 ? 4 : 0;
    if (n == 0 || static_cast<std::size_t>(end_ - p_) < n) std::abort();
    // The mask keeps the lead byte's payload: 0x1f for two bytes, 0x0f for three, 0x07 for four.
    // For c3 a9 that is 3, and the loop makes (3 << 6) | 0x29 = 0xe9.
    std::uint32_t cp = n == 1 ? b : b & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
      auto c = static_cast<unsigned char>(p_[i]);
      if ((c & 0xc0) != 0x80) std::abort();
      cp = (cp << 6) | (c & 0x3f);
    }
    // The least code point for each length, indexed by length: e0 80 80 decodes to 0, below 0x800,
    // and aborts as overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) std::abort();
    return n;
  }

  const char* p_;
  const char* end_;
};

template <class T>
void check(const T& value) {
  edgar::record::JsonWriter w;
  w.write(value);
  Checker(w.text()).whole();
}

class TableJson final : public edgar::form13f::InfoTableReader {
  void take(edgar::form13f::InfoTableEntry&& entry) override { check(entry); }
};

void check_number(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return;
  double v;
  std::memcpy(&v, data, sizeof v);
  char out[edgar::record::kMaxNumberBytes + 1];
  char* end = edgar::record::write_json_number(out, v);
  *end = '\0';
  Checker(std::string_view(out, static_cast<std::size_t>(end - out))).whole();
  // JSON has no number for NaN or the infinities, so for them only valid JSON is asked. Negative
  // zero compares equal to zero, so its sign is not checked.
  if (std::isfinite(v) && std::strtod(out, nullptr) != v) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text);
  check_number(data, size);
  edgar::xml::ParseResult r = edgar::xml::parse_document(text);
  if (!r.ok) return 0;
  const edgar::xml::Node& root = r.document.root();
  if (auto s = edgar::form13f::read_form13f_submission(root); s.ok()) check(s.value());
  if (auto d = edgar::ownership::read_ownership_document(root); d.ok()) check(d.value());
  check(edgar::xbrl::read_xbrl_instance(root).facts);
  // A second parse hands the holdings to take, which writes and checks each one before it returns.
  TableJson table;
  edgar::xml::parse_document(text, table);
  return 0;
}
