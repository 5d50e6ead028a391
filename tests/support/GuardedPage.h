#pragma once
// One page of zeroed memory right after a page that cannot be read: reading a byte before
// data() ends the test with a fault at once, in every build. For tests that code never reads
// before an address it was given.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace XNTest {
class GuardedPage {
 public:
  GuardedPage() : size_(size_t(sysconf(_SC_PAGESIZE))) {
    void *map = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return;
    base_ = static_cast<unsigned char *>(map);
    mprotect(base_, size_, PROT_NONE);
  }
  ~GuardedPage() {
    if (base_) munmap(base_, 2 * size_);
  }
  GuardedPage(const GuardedPage &) = delete;
  GuardedPage &operator=(const GuardedPage &) = delete;

  // The readable page (null when the mapping failed), size() bytes.
  unsigned char *data() const { return base_ ? base_ + size_ : nullptr; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  unsigned char *base_ = nullptr;
};
}  // namespace XNTest
