/*
 * Holds a list of vertex indices in a device buffer and copies, edits, saves and loads it. create
 * makes the device object, and createCopy and load go through it, so both reuse a buffer that
 * already has the right count, width and kind. The lock fields are handed to BufferLockState, and
 * put writes through lockData, so setTri and setQuad take effect only between lock and unlock.
 */
#include "graphics/IndexBuffer.h"

#include <cstring>

#include "file/File.h"
#include "graphics/BufferCopy.h"
#include "graphics/Display.h"
#include "graphics/GpuBuffer.h"
#include "image/LockMode.h"
#include "graphics/VertexBuffer.h"

namespace XN {
Bool IndexBuffer::keeps(Int ind_num, Bool bits16, Bool dyn) const {
  // A buffer must exist exactly when the count is above 0, and a locked one is not kept.
  return indNum == ind_num && bit16 == bits16 && dynamic == dyn && (buffer != nullptr) == (ind_num > 0) && lockCount == 0;
}

// When the buffer is kept, data and zero are ignored and the old contents stay.
Bool IndexBuffer::create(Int ind_num, Bool bits16, Bool dyn, CPtr data, Bool zero) {
  if (keeps(ind_num, bits16, dyn)) return true;
  del();
  if (ind_num == 0) return true;
  // Computed as Long: 2^30 indices of 32 bits take 2^32 bytes, which an Int cannot hold.
  Long bytes = Long(ind_num) * (bits16 ? 2 : 4);
  SyncLocker locker(D.lock);
  if (ind_num < 0 || bytes > GpuBufferMaxBytes || !GpuDeviceExists()) return false;
  buffer = GpuBufferCreate(true, bytes, dyn, data, zero);
  if (!buffer) return false;
  // Set only after success, so a failed creation leaves the empty state made by del.
  dynamic = dyn;
  bit16 = bits16;
  indNum = ind_num;
  return true;
}

Bool IndexBuffer::createCopy(const IndexBuffer &src, Int dyn) {
  if (&src == this) return true;
  if (!create(src.indNum, src.bit16, dyn < 0 ? src.dynamic : dyn != 0)) {
    del();
    return false;
  }
  return BufferCopyBytes(*this, src, size_t(indNum) * indexBytes());
}

void IndexBuffer::del() {
  unlock();
  GpuBufferRelease(buffer);
  buffer = nullptr;
  dynamic = bit16 = false;
  lockMode = 0;
  indNum = lockCount = 0;
  lockData = nullptr;
}

void IndexBuffer::releaseData() {
  if (buffer && !lockCount) GpuBufferReleaseCopy(*buffer);
}
Long IndexBuffer::dataBytes() const { return buffer ? GpuBufferCopyBytes(*buffer) : 0; }

Byte *IndexBuffer::lock(Int mode) { return BufferLockState{lockMode, lockCount, lockData}.lock(buffer, mode); }
const Byte *IndexBuffer::lockRead() const { return const_cast<IndexBuffer *>(this)->lock(LOCK_READ); }
void IndexBuffer::unlock() { BufferLockState{lockMode, lockCount, lockData}.unlock(buffer); }
void IndexBuffer::unlockRead() const { const_cast<IndexBuffer *>(this)->unlock(); }

void IndexBuffer::put(Int at, const Int *values, Int count) {
  if (!lockData || at < 0 || Long(at) + count > indNum) return;
  for (Int k = 0; k < count; k++) {
    if (bit16) {
      UShort v = UShort(values[k]);
      std::memcpy(lockData + size_t(at + k) * 2, &v, 2);
    } else {
      std::memcpy(lockData + size_t(at + k) * 4, &values[k], 4);
    }
  }
}

void IndexBuffer::setTri(Int i, Int a, Int b, Int c) {
  const Int v[3] = {a, b, c};
  // The limit keeps i * 3 inside Int: 715827882 * 3 is 2147483646.
  if (i >= 0 && i <= 0x7FFFFFFF / 3) put(i * 3, v, 3);
}

void IndexBuffer::setQuad(Int i, Int a, Int b, Int c, Int d) {
  // Two triangles sharing the edge b-d: corners 4, 5, 6, 7 give 4, 5, 7 and 7, 5, 6.
  const Int v[6] = {a, b, d, d, b, c};
  if (i >= 0 && i <= 0x7FFFFFFF / 6) put(i * 6, v, 6);
}

Bool IndexBuffer::save(File &f) const {
  f.putByte(0).putByte(bit16 ? 1 : 0).putInt(indNum);
  if (indNum) {
    const Byte *data = lockRead();
    if (!data) return false;
    f.put(data, indNum * indexBytes());
    unlockRead();
  }
  return f.ok();
}

Bool IndexBuffer::load(File &f) {
  Byte bits16 = 0;
  Int num = 0;
  if (f.getVarUInt() != 0 || !f.get(bits16) || !f.get(num) || bits16 > 1 || num < 0 || Long(num) * (bits16 ? 2 : 4) > f.left()) {
    del();
    return false;
  }
  // A new buffer over a memory file is made from the file's bytes in place: one copy, no zeros.
  Int bytes = num * (bits16 ? 2 : 4);
  // Must be asked before create, which would ignore src for a kept buffer; that case is filled
  // through a lock instead.
  Bool fresh = !keeps(num, bits16, false);
  const Byte *src = fresh && num ? f.memRun(bytes) : nullptr;
  if (!create(num, bits16, false, src)) {
    del();
    return false;
  }
  if (src) {
    f.getBytes(nullptr, bytes);
  } else if (num) {
    Byte *data = lock(LOCK_WRITE);
    if (!data) {
      del();
      return false;
    }
    f.get(data, num * indexBytes());
    unlock();
  }
  if (f.ok()) return true;
  del();
  return false;
}
}  // namespace XN
