/*
 * Manages a vertex array's device buffer, its nested locks and its file form. Creation goes
 * through createRaw, which first deletes what was held; the callers then record the vertex size
 * and count. Saving, and loading where the bytes can't be used in place, go through the same lock
 * and unlock as outside callers.
 */
#include "graphics/VertexBuffer.h"

#include <cstring>

#include "file/File.h"
#include "graphics/BufferCopy.h"
#include "graphics/Display.h"
#include "graphics/GpuBuffer.h"
#include "image/LockMode.h"
#include "graphics/VtxDecl.h"

namespace XN {
Byte *BufferLockState::lock(GpuBuffer *buffer, Int asked) {
  if (!asked || !buffer) return nullptr;
  SyncLocker locker(D.lock);
  if (mode) {
    // A refused lock leaves the count alone, so it must not be matched by an unlock.
    if (!CompatibleLock(mode, asked)) return nullptr;
    count++;
    return data;
  }
  // The state is written only after mapping succeeds, so a failure leaves the buffer unlocked.
  Byte *locked = GpuBufferLock(*buffer, asked);
  if (!locked) return nullptr;
  data = locked;
  mode = Byte(asked);
  count = 1;
  return locked;
}

void BufferLockState::unlock(GpuBuffer *buffer) {
  if (count <= 0) return;
  SyncLocker locker(D.lock);
  // With three nested locks, the first two unlocks only lower the count and the third unmaps.
  if (--count) return;
  if (buffer) GpuBufferUnlock(*buffer);
  data = nullptr;
  mode = 0;
}

Bool VertexBuffer::keeps(Int size, Int num, Bool dyn) const {
  // An empty array counts as kept only without a device buffer, and a locked buffer is never kept,
  // so create replaces it.
  return vtxSize == size && vtxNum == num && dynamic == dyn && (buffer != nullptr) == (num > 0) && lockCount == 0;
}

Bool VertexBuffer::create(Int vtx_size, Int vtx_num, Bool dyn, Bool zero) {
  if (keeps(vtx_size, vtx_num, dyn)) return true;
  // The product is taken in 64 bits: 64 bytes * 40,000,000 vertices is 2,560,000,000, which would
  // overflow an Int but here reaches createRaw's limit test and is refused.
  if (vtx_size < 0 || vtx_num < 0 || !createRaw(Long(vtx_size) * vtx_num, dyn, nullptr, zero)) {
    del();
    return false;
  }
  vtxSize = vtx_size;
  vtxNum = vtx_num;
  return true;
}

Bool VertexBuffer::createRaw(Long bytes, Bool dyn, CPtr data, Bool zero) {
  del();
  if (bytes == 0) return true;
  SyncLocker locker(D.lock);
  if (bytes < 0 || bytes > GpuBufferMaxBytes || !GpuDeviceExists()) return false;
  dynamic = dyn;
  buffer = GpuBufferCreate(false, bytes, dyn, data, zero);
  if (!buffer) dynamic = false;
  return buffer != nullptr;
}

Bool VertexBuffer::createForFlags(Int vtx_num, UInt vertex_flags, UInt compress, Bool dyn, Bool zero) {
  return create(VtxSizeForFlags(vertex_flags, compress), vtx_num, dyn, zero);
}

Bool VertexBuffer::createCopy(const VertexBuffer &src, Int dyn) {
  // Without this test, a locked buffer copied onto itself would be deleted by create.
  if (&src == this) return true;
  return create(src.vtxSize, src.vtxNum, dyn < 0 ? src.dynamic : dyn != 0) && BufferCopyBytes(*this, src, size_t(Long(vtxSize) * vtxNum));
}

void VertexBuffer::del() {
  unlock();
  GpuBufferRelease(buffer);  // unmapped first when unbalanced locks remain
  buffer = nullptr;
  dynamic = false;
  lockMode = 0;
  vtxSize = vtxNum = lockCount = 0;
  lockData = nullptr;
}

void VertexBuffer::releaseData() {
  if (buffer && !lockCount) GpuBufferReleaseCopy(*buffer);
}
Long VertexBuffer::dataBytes() const { return buffer ? GpuBufferCopyBytes(*buffer) : 0; }

// The temporary holds references to the three fields, so its changes land in this buffer.
Byte *VertexBuffer::lock(Int mode) { return BufferLockState{lockMode, lockCount, lockData}.lock(buffer, mode); }
const Byte *VertexBuffer::lockRead() const { return const_cast<VertexBuffer *>(this)->lock(LOCK_READ); }
void VertexBuffer::unlock() { BufferLockState{lockMode, lockCount, lockData}.unlock(buffer); }
void VertexBuffer::unlockRead() const { const_cast<VertexBuffer *>(this)->unlock(); }

Bool VertexBuffer::save(File &f) const {
  f.putByte(0).putInt(vtxSize).putInt(vtxNum);
  if (vtxSize && vtxNum) {
    const Byte *data = lockRead();
    if (!data) return false;
    f.put(data, Int(Long(vtxSize) * vtxNum));
    unlockRead();
  }
  return f.ok();
}

Bool VertexBuffer::load(File &f) {
  Int size = 0, num = 0;
  if (f.getVarUInt() != 0 || !f.get(size) || !f.get(num) || num < 0 || (num > 0 && size <= 0) || size < 0) {
    del();
    return false;
  }
  Long bytes = Long(size) * num;
  if (bytes > f.left() || bytes > GpuBufferMaxBytes) {
    del();
    return false;
  }
  // A new buffer over a memory file is made from the file's bytes in place: one copy, no zeros.
  Bool fresh = !keeps(size, num, false);
  // A null src, from a kept buffer or a file without such a run, sends the bytes through the lock
  // below.
  const Byte *src = fresh && bytes ? f.memRun(bytes) : nullptr;
  if (fresh && !createRaw(bytes, false, src)) {
    del();
    return false;
  }
  // Set after createRaw, whose del zeroes both.
  vtxSize = size;
  vtxNum = num;
  if (src) {
    f.getBytes(nullptr, Int(bytes));
  } else if (bytes) {
    Byte *data = lock(LOCK_WRITE);
    if (!data) {
      del();
      return false;
    }
    f.get(data, Int(bytes));
    unlock();
  }
  // Tested last, so a read that failed while filling also deletes the buffer.
  if (f.ok()) return true;
  del();
  return false;
}
}  // namespace XN
