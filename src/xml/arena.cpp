#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdlib.h>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "xml/document.h"

namespace edgar::xml {

namespace {
// Blocks double up to this size; larger requests get a block of their own.
constexpr std::size_t kMaxBlock = 8 * 1024 * 1024;

std::size_t padding(const char* p, std::size_t align) {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  return (align - (a & (align - 1))) & (align - 1);
}
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
}  // namespace

void Arena::FreeBlock::operator()(char* p) const noexcept { std::free(p); }

char* Arena::new_block(std::size_t& size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Large blocks on huge pages: a big filing's tree otherwise spends much of
  // its parse in the kernel, faulting in and zeroing one 4 KB page at a time.
  if (size >= 2 * kHugePage) {
    size = (size + kHugePage - 1) & ~(kHugePage - 1);
    void* p = nullptr;
    if (posix_memalign(&p, kHugePage, size) != 0) throw std::bad_alloc();
    madvise(p, size, MADV_HUGEPAGE);
    return static_cast<char*>(p);
  }
#endif
  void* p = std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<char*>(p);
}

void* Arena::allocate_in_new_block(std::size_t bytes, std::size_t align) {
  std::size_t size = std::max(next_block_, bytes + align);
  // The block's bytes are left uninitialised: the callers construct.
  blocks_.push_back(Block{std::unique_ptr<char, FreeBlock>(new_block(size)), size});
  cursor_ = blocks_.back().data.get();
  left_ = size;
  if (next_block_ < kMaxBlock) next_block_ *= 2;
  std::size_t pad = padding(cursor_, align);
  char* out = cursor_ + pad;
  cursor_ = out + bytes;
  left_ -= pad + bytes;
  return out;
}

void Arena::rewind(const Mark& m) {
  if (blocks_.size() == m.block) {
    cursor_ = m.cursor;
    left_ = m.left;
    return;
  }
  // Blocks were added since the mark. The newest, the largest, is kept
  // whole for what comes next; those between it and the mark are freed.
  Block last = std::move(blocks_.back());
  blocks_.resize(m.block);
  cursor_ = last.data.get();
  left_ = last.size;
  blocks_.push_back(std::move(last));
}

std::string_view Arena::copy(std::string_view s) {
  if (s.empty()) return std::string_view();
  char* out = static_cast<char*>(allocate(s.size(), 1));
  std::memcpy(out, s.data(), s.size());
  return std::string_view(out, s.size());
}

}  // namespace edgar::xml
