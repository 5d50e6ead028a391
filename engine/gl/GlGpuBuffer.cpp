/*
 * Backs each GPU buffer with one of two stores, chosen at creation: a managed buffer is written
 * through a processor-side copy that is uploaded when bound, a dynamic one is mapped or appended
 * to directly in GL. A lock must be paired with an unlock before the next lock or append. Creation
 * and release take D.lock themselves, while the other calls take no lock here.
 */
#include "gl/GlGpuBuffer.h"

#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlStreamBuffer.h"
#include "graphics/Display.h"
#include "image/LockMode.h"

namespace XN {
struct GpuBuffer {
  GlBuffer managed;       // managed buffers: the copy and its upload
  GlStreamBuffer stream;  // dynamic buffers: the GL buffer and where appends go on
  Long bytes = 0;
  Bool dynamic = false, mapped = false, wrote = false;
};

namespace {
GLbitfield MapAccess(Int mode) {
  switch (mode) {
    case LOCK_READ: return GL_MAP_READ_BIT;
    case LOCK_WRITE: return GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;  // after orphaning: nothing reads the new storage
    case LOCK_APPEND: return GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    default: return GL_MAP_READ_BIT | GL_MAP_WRITE_BIT;
  }
}
}  // namespace

Bool GpuDeviceExists() { return D.created() && Gl; }

GpuBuffer *GpuBufferCreate(Bool index, Long bytes, Bool dynamic, CPtr data, Bool zero) {
  SyncLocker locker(D.lock);
  // Sizes run from 1 to 0x7FFFFFFF bytes; 0x80000000 gives null, as does a missing device.
  if (!GpuDeviceExists() || bytes <= 0 || bytes > 0x7FFFFFFF) return nullptr;
  auto *buffer = new GpuBuffer;
  buffer->bytes = bytes;
  buffer->dynamic = dynamic;
  if (dynamic) {
    // Buffer objects have no kind in GL: the stream's array target serves both for storage.
    buffer->stream.create(bytes, data);
  } else if (!buffer->managed.create(index ? GPU_BUFFER_INDEX : GPU_BUFFER_VERTEX, bytes, data, zero)) {
    delete buffer;
    return nullptr;
  }
  return buffer;
}

void GpuBufferRelease(GpuBuffer *buffer) {
  if (!buffer) return;
  SyncLocker locker(D.lock);
  // Unmapping comes first because it binds the stream's GL name, which the next line gives up.
  if (buffer->mapped) GpuBufferUnlock(*buffer);
  GlDeleteLater(GPU_OBJECT_BUFFER, buffer->stream.release());
  delete buffer;
}

Byte *GpuBufferLock(GpuBuffer &buffer, Int mode) {
  if (buffer.mapped) return nullptr;
  Byte *data;
  if (buffer.dynamic) {
    if (!Gl) return nullptr;
    Gl->BindBuffer(GL_ARRAY_BUFFER, buffer.stream.glName());
    // Discarding: new storage, so draws queued on the old one are never waited for.
    if (mode == LOCK_WRITE) Gl->BufferData(GL_ARRAY_BUFFER, buffer.bytes, nullptr, GL_STREAM_DRAW);
    // The whole buffer is mapped whatever the mode. LOCK_APPEND is unsynchronized and keeps the
    // old storage, so the caller must write only bytes that no queued draw still reads.
    data = static_cast<Byte *>(Gl->MapBufferRange(GL_ARRAY_BUFFER, 0, buffer.bytes, MapAccess(mode)));
  } else {
    data = buffer.managed.lock();
  }
  buffer.mapped = data != nullptr;
  // Remembered for the unlock, which is not told the mode: only LOCK_READ takes the unlockRead
  // path.
  buffer.wrote = mode != LOCK_READ;
  return data;
}

void GpuBufferUnlock(GpuBuffer &buffer) {
  if (!buffer.mapped) return;
  // Cleared before the Gl check, so a buffer whose context has gone still ends up unlocked.
  buffer.mapped = false;
  if (buffer.dynamic) {
    if (!Gl) return;
    Gl->BindBuffer(GL_ARRAY_BUFFER, buffer.stream.glName());
    Gl->UnmapBuffer(GL_ARRAY_BUFFER);
  } else if (buffer.wrote) {
    buffer.managed.unlock();
  } else {
    buffer.managed.unlockRead();
  }
}

void GpuBufferReleaseCopy(GpuBuffer &buffer) {
  if (!buffer.dynamic) buffer.managed.releaseCopy();
}
Long GpuBufferCopyBytes(const GpuBuffer &buffer) { return buffer.dynamic ? 0 : buffer.managed.copyBytes(); }

Long GpuBufferAppend(GpuBuffer &buffer, CPtr data, Long size, Long align) {
  if (!buffer.dynamic || buffer.mapped || !Gl) return -1;
  return buffer.stream.append(data, size, align);
}

UInt GlGpuBufferName(const GpuBuffer &buffer) { return buffer.dynamic ? buffer.stream.glName() : buffer.managed.glName(); }

UInt GlGpuBufferBind(GpuBuffer &buffer, UInt target) {
  // The target argument plays no part for a managed buffer, whose kind was fixed at creation.
  if (!buffer.dynamic) return buffer.managed.bind();
  Gl->BindBuffer(target, buffer.stream.glName());
  return buffer.stream.glName();
}
}  // namespace XN
