#pragma once
// GpuBuffer: the device object behind a VertexBuffer or IndexBuffer (graphics/VertexBuffer.h,
// graphics/IndexBuffer.h), made by the GL layer (gl/GlGpuBuffer.cpp). Two kinds:
// - managed: a processor-side copy that any thread may create, lock and fill (holding D.lock);
//   the main thread uploads the whole copy at the first bind after a writing unlock;
// - dynamic: a GL stream buffer (gl/GlStreamBuffer.h), main thread only. Data written anew for
//   each draw goes in with GpuBufferAppend, which maps only the range it writes; a lock maps it
//   whole: LOCK_WRITE gives it new storage first (orphaning: old contents discarded, draws still
//   reading them never waited for), LOCK_APPEND maps it unsynchronised (the GPU may still read
//   what was written before), LOCK_READ and LOCK_READ_WRITE map it for reading.
//
// Ownership: the caller owns what GpuBufferCreate gives and ends it with GpuBufferRelease
// (unlocked first); the GL name is deleted by the main thread after the frame.
// Creation fills the buffer with the bytes at data, or when data is null with zeros (managed
// buffers with zero; a dynamic one, or one made without zero, starts undefined then).
// Failure: creation gives null when no device exists (D not created or no GL table in use) or
// the size is outside 1 to 2^31 - 1; a lock gives null when the map fails.
#include "base/Types.h"

namespace XN {
struct GpuBuffer;

GpuBuffer *GpuBufferCreate(Bool index, Long bytes, Bool dynamic, CPtr data = nullptr, Bool zero = true);
void GpuBufferRelease(GpuBuffer *buffer);
// One lock at a time (the callers count nested locks); mode is a LOCK_MODE.
Byte *GpuBufferLock(GpuBuffer &buffer, Int mode);
void GpuBufferUnlock(GpuBuffer &buffer);
// Dynamic buffers, main thread: copies size bytes from data after what the appends before
// wrote, at the next multiple of align (a vertex size: whole vertices), mapping just that range
// unsynchronised; when they do not fit, the buffer gets new storage and they go at 0. Gives
// their offset in bytes; -1 for a managed or locked buffer, 0 bytes, more than the buffer
// holds, or a failed map.
Long GpuBufferAppend(GpuBuffer &buffer, CPtr data, Long size, Long align);
// Managed buffers, any thread: the processor copy is freed once it is in GL; later locks read
// the data back from GL, on the GL thread only (gl/GlBuffer.h). Nothing for dynamic buffers.
void GpuBufferReleaseCopy(GpuBuffer &buffer);
// The bytes the processor copy holds now (0 for a dynamic buffer or a released copy).
Long GpuBufferCopyBytes(const GpuBuffer &buffer);
// Whether a device exists to create buffers on.
Bool GpuDeviceExists();
}  // namespace XN
