// The reader's scratch buffer for rewritten text: appends are inline and
// growth doubles, so that short pieces between references cost little.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace edgar::xml {

class Scratch {
 public:
  void clear() { size_ = 0; }
  void append(const char* p, std::size_t n) {
    if (n > cap_ - size_) grow(n);
    char* out = data_.get() + size_;
    // The pieces between references are mostly short: copied as two
    // overlapping words (or bytes), never touching a byte outside either
    // range.
    if (n > 16) {
      std::memcpy(out, p, n);
    } else if (n >= 8) {
      copy_word<8>(out, p);
      copy_word<8>(out + n - 8, p + n - 8);
    } else if (n >= 4) {
      copy_word<4>(out, p);
      copy_word<4>(out + n - 4, p + n - 4);
    } else if (n != 0) {
      out[0] = p[0];
      out[n / 2] = p[n / 2];
      out[n - 1] = p[n - 1];
    }
    size_ += n;
  }
  void append(const char* b, const char* e) { append(b, static_cast<std::size_t>(e - b)); }
  void push_back(char c) {
    if (size_ == cap_) grow(1);
    data_[size_++] = c;
  }
  std::string_view view() const { return std::string_view(data_.get(), size_); }

 private:
  template <std::size_t N>
  static void copy_word(char* out, const char* p) {
    char w[N];
    std::memcpy(w, p, N);
    std::memcpy(out, w, N);
  }
  void grow(std::size_t n) {
    std::size_t cap = cap_ == 0 ? 256 : cap_ * 2;
    while (cap - size_ < n) cap *= 2;
    std::unique_ptr<char[]> d(new char[cap]);
    if (size_ != 0) std::memcpy(d.get(), data_.get(), size_);
    data_ = std::move(d);
    cap_ = cap;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t cap_ = 0;
};

}  // namespace edgar::xml
