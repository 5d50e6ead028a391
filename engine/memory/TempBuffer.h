#pragma once
// TempBuffer: scratch bytes for the length of one call, on the stack up to 64 KiB and in one
// heap block of exactly the asked size beyond (engine threads have 4 MiB stacks). Owned by the
// object, freed with it; not copyable.
#include "memory/Memory.h"

namespace XN {
class TempBuffer {
 public:
  TempBuffer() = default;
  explicit TempBuffer(Long size) { get(size); }
  ~TempBuffer() { release(); }
  TempBuffer(const TempBuffer &) = delete;
  TempBuffer &operator=(const TempBuffer &) = delete;

  // Room for size bytes, contents undefined (what an earlier call held is not kept); null for
  // a size above what one allocation takes (2^31 - 1 bytes).
  Byte *get(Long size) {
    release();
    if (size > 0x7FFFFFFF) return data_ = nullptr;
    return data_ = size <= Long(sizeof(inline_)) ? inline_ : Alloc<Byte>(Int(size));
  }
  Byte *data() { return data_; }

 private:
  void release() {
    if (data_ != inline_) Free(data_);
  }
  alignas(16) Byte inline_[65536];
  Byte *data_ = inline_;
};
}  // namespace XN
