#pragma once
// The copy step shared by VertexBuffer::createCopy and IndexBuffer::createCopy: bytes from src
// into dest (both already created at the same size) through a write lock of dest and a read lock
// of src. On a failed lock dest is deleted and the result is false.
#include <cstring>

#include "image/LockMode.h"

namespace XN {
template <typename Buffer> Bool BufferCopyBytes(Buffer &dest, const Buffer &src, size_t bytes) {
  if (!bytes) return true;
  Byte *to = dest.lock(LOCK_WRITE);
  const Byte *from = src.lockRead();
  if (to && from) std::memcpy(to, from, bytes);
  if (from) src.unlockRead();
  if (to) dest.unlock();
  if (to && from) return true;
  dest.del();
  return false;
}
}  // namespace XN
