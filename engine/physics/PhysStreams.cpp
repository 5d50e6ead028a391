/*
 * Serves bytes from a caller's memory by advancing a position, and gathers written bytes in one
 * growing block.
 */
#include "physics/PhysStreams.h"

#include "memory/Memory.h"

namespace XN {
UInt InputStream::read(Ptr dest, UInt count) {
  Long left = size - position;
  if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
  // A position past the end makes left negative, which reads zero bytes.
  UInt n = Long(count) < left ? count : UInt(left > 0 ? left : 0);
  Copy(dest, data + position, Int(n));
  position += n;
  return n;
}

Bool InputStream::readInPlace(const Byte *&bytes, Long &count) {
  Long at = position < 0 ? 0 : position < size ? position : size;
  bytes = data + at;
  count = size - at;
  position = size;
  return true;
}

OutputStream::~OutputStream() {
  Ptr block = data;
  Free(block);
}

UInt OutputStream::write(CPtr src, UInt count) {
  Long need = Long(size) + count;
  // Keeps need + 8192 within Int; a first write of 100 bytes allocates 8292.
  if (need > 0x7FFFFFFF - 8192) return 0;
  if (capacity < need) {
    Ptr block = data;
    Realloc(block, Int(need + 8192), size);
    data = static_cast<Byte *>(block);
    capacity = Int(need + 8192);
  }
  Copy(data + size, src, Int(count));
  size = Int(need);
  return count;
}
}  // namespace XN
