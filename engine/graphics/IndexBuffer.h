#pragma once
// IndexBuffer: indNum vertex indices of 16 bits (bit16) or 32 bits on the device, managed or
// dynamic, locked, nested, created and kept as VertexBuffer is (graphics/VertexBuffer.h, same
// threads and failures).
//
// File form (embedded in mesh files): version byte 0, bit16 byte (0 or 1), Int indNum, then the
// indices when indNum is not 0. load refuses other versions, a bit16 byte other than 0 or 1, a
// negative count and indices the file does not hold (checked in 64 bits), leaving the buffer
// deleted.
#include "base/Types.h"

namespace XN {
class File;
struct GpuBuffer;

class IndexBuffer {
 public:
  IndexBuffer() = default;
  ~IndexBuffer() { del(); }
  IndexBuffer(const IndexBuffer &) = delete;
  IndexBuffer &operator=(const IndexBuffer &) = delete;

  // Filled from data when a new buffer is made, else with zeros, or unfilled without zero (its
  // creator writes every index).
  Bool create(Int ind_num, Bool bit16, Bool dynamic, CPtr data = nullptr, Bool zero = true);
  Bool createCopy(const IndexBuffer &src, Int dynamic = -1);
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

  // Into the locked data: triangle i as indices 3i to 3i + 2, quad i as a, b, d, d, b, c at 6i to
  // 6i + 5 (16-bit buffers keep the low 16 bits). Nothing is written unless the buffer is locked
  // and every index written lies inside the buffer (i of 0 or more).
  void setTri(Int i, Int a, Int b, Int c);
  void setQuad(Int i, Int a, Int b, Int c, Int d);

  Bool save(File &f) const;
  Bool load(File &f);

  Int indexBytes() const { return bit16 ? 2 : 4; }

  Bool dynamic = false, bit16 = false;
  Byte lockMode = 0;
  Int indNum = 0;
  Int lockCount = 0;
  Byte *lockData = nullptr;
  GpuBuffer *buffer = nullptr;

 private:
  // Whether create would keep the buffer as it is.
  Bool keeps(Int ind_num, Bool bits16, Bool dyn) const;
  void put(Int at, const Int *values, Int count);
};
}  // namespace XN
