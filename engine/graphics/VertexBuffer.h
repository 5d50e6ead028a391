#pragma once
// VertexBuffer: an array of vtxNum vertices of vtxSize bytes on the device. Managed buffers
// (dynamic false) keep a processor-side copy: any thread may create, lock, fill and delete them
// (each call takes D.lock) and the main thread uploads them at their first use after a change.
// Dynamic buffers are mapped directly on every lock and belong to the main thread.
//
// Locks nest: a second lock is accepted when CompatibleLock (graphics/LockMode.h) allows it,
// keeps the first lock's mode and gives the same pointer; every lock needs its unlock.
// create keeps the buffer and its contents when asked for what it already is.
//
// File form (embedded in mesh files): version byte 0, Int vtxSize, Int vtxNum, then the vertex
// bytes when both are non-zero. load refuses other versions, a size of 0 or less with vertices,
// a negative count, and data the file does not hold (all checked in 64 bits before anything is
// made), and leaves the buffer deleted on every failure.
//
// Failure: without a device (before D.create, after D.del) creation gives false; a failed
// creation leaves the buffer deleted.
#include "base/Types.h"

namespace XN {
class File;
struct GpuBuffer;

class VertexBuffer {
 public:
  VertexBuffer() = default;
  ~VertexBuffer() { del(); }
  VertexBuffer(const VertexBuffer &) = delete;
  VertexBuffer &operator=(const VertexBuffer &) = delete;

  // A new buffer starts with zeros, or unfilled without zero (its creator writes every byte).
  Bool create(Int vtx_size, Int vtx_num, Bool dynamic, Bool zero = true);
  // The device buffer only (vtxSize and vtxNum stay 0), filled from data (zeros when null).
  Bool createRaw(Long bytes, Bool dynamic, CPtr data = nullptr, Bool zero = true);
  // vtxSize from the mesh vertex components of vertex_flags and compress (VtxSizeForFlags,
  // graphics/VtxDecl.h).
  Bool createForFlags(Int vtx_num, UInt vertex_flags, UInt compress, Bool dynamic, Bool zero = true);
  // A copy of src; dynamic -1 takes src's kind, else dynamic != 0.
  Bool createCopy(const VertexBuffer &src, Int dynamic = -1);
  void del();

  // A managed buffer's processor copy freed once it is in GL (GpuBufferReleaseCopy): memory
  // saved for data that is drawn and seldom read; a later lock reads it back from GL, on the GL
  // thread only (elsewhere the lock fails). Nothing for dynamic, empty or locked buffers.
  void releaseData();
  Long dataBytes() const;  // the bytes the processor copy holds now

  Byte *lock(Int mode);
  const Byte *lockRead() const;
  void unlock();
  void unlockRead() const;

  Bool save(File &f) const;
  Bool load(File &f);

  Bool dynamic = false;
  Byte lockMode = 0;  // LOCK_MODE of the current lock, 0 unlocked
  Int vtxSize = 0, vtxNum = 0;
  Int lockCount = 0;
  Byte *lockData = nullptr;
  GpuBuffer *buffer = nullptr;  // null when nothing is created

 private:
  Bool keeps(Int size, Int num, Bool dyn) const;
};

// The lock state both buffer kinds keep, and its nesting rule (see above), under D.lock.
struct BufferLockState {
  Byte &mode;
  Int &count;
  Byte *&data;
  Byte *lock(GpuBuffer *buffer, Int asked);
  void unlock(GpuBuffer *buffer);
};
// The largest buffer the device makes, in bytes.
constexpr Long GpuBufferMaxBytes = 0x7FFFFFFF;
}  // namespace XN
