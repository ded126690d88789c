#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "xml/document.h"

// g++ says __SANITIZE_ADDRESS__, clang++ __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EDGAR_XML_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(EDGAR_XML_ASAN)
#include <sanitizer/asan_interface.h>
#define EDGAR_XML_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define EDGAR_XML_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define EDGAR_XML_POISON(p, n) ((void)(p), (void)(n))
#define EDGAR_XML_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace edgar::xml {

namespace {
// Blocks double up to this size; larger requests get a block of their own.
constexpr std::size_t kMaxBlock = 16 * 1024 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
// What a thread keeps at most while it parses nothing: a small filing's
// whole tree, or a streamed one's blocks. Larger blocks go back at once.
constexpr std::size_t kSpareLimit = 2 * 1024 * 1024;

std::size_t padding(const char* p, std::size_t align) {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  return (align - (a & (align - 1))) & (align - 1);
}

// The largest block a thread's last documents left, kept for the next: a
// bulk caller parses filing after filing, and fresh memory costs a page
// fault and a page of zeros for every 4 KB first written, while some
// allocators (glibc's before its thresholds rise, Android's) hand a freed
// large block back to the kernel at once. Kept per thread, so no lock is
// needed: an arena lives and dies on the thread that parses with it, and
// each Node.js worker is a thread of its own. Poisoned for AddressSanitizer
// while kept, so a view that outlives its document still faults there.
struct Spare {
  char* data = nullptr;
  std::size_t size = 0;
  Spare() = default;
  Spare(const Spare&) = delete;
  Spare& operator=(const Spare&) = delete;
  // An arena released after this, late in the thread's exit, frees its
  // blocks: none is larger than SIZE_MAX, so none is kept.
  ~Spare() {
    EDGAR_XML_UNPOISON(data, size);
    std::free(data);
    data = nullptr;
    size = SIZE_MAX;
  }
};
thread_local Spare spare;
}  // namespace

void Arena::release(char* data, std::size_t size) noexcept {
  if (data == nullptr) return;
  if (size <= kSpareLimit && size > spare.size) {
    EDGAR_XML_POISON(data, size);
    std::swap(data, spare.data);
    std::swap(size, spare.size);
    EDGAR_XML_UNPOISON(data, size);
  }
  std::free(data);
}

char* Arena::new_block(std::size_t& size) {
  if (spare.data != nullptr && spare.size >= size) {
    size = std::exchange(spare.size, 0);
    EDGAR_XML_UNPOISON(spare.data, size);
    return std::exchange(spare.data, nullptr);
  }
  void* p = std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // The huge pages that lie wholly inside a large block: a big filing's
  // tree otherwise spends much of its parse in the kernel, faulting in and
  // zeroing one 4 KB page at a time.
  if (size >= 2 * kHugePage) {
    auto b = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
    auto e = (reinterpret_cast<std::uintptr_t>(p) + size) & ~(kHugePage - 1);
    if (e > b) madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
  }
#endif
  return static_cast<char*>(p);
}

void* Arena::allocate_in_new_block(std::size_t bytes, std::size_t align) {
  std::size_t size = std::max(next_block_, bytes + align);
  // The block's bytes are left uninitialised: the callers construct.
  Block block(new_block(size), size);
  cursor_ = block.data;
  blocks_.push_back(std::move(block));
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
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(m.block), blocks_.end());
  cursor_ = last.data;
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
