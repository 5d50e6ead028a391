#include "gl/GlGpuBuffer.h"

#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "graphics/Display.h"
#include "image/LockMode.h"

namespace XN {
struct GpuBuffer {
  GlBuffer managed;  // managed buffers: the copy and its upload
  UInt name = 0;     // dynamic buffers: the GL buffer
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
  if (!GpuDeviceExists() || bytes <= 0 || bytes > 0x7FFFFFFF) return nullptr;
  auto *buffer = new GpuBuffer;
  buffer->bytes = bytes;
  buffer->dynamic = dynamic;
  if (dynamic) {
    // Buffer objects have no kind in GL: the array target serves both for storage.
    Gl->GenBuffers(1, &buffer->name);
    Gl->BindBuffer(GL_ARRAY_BUFFER, buffer->name);
    Gl->BufferData(GL_ARRAY_BUFFER, bytes, data, GL_STREAM_DRAW);
  } else if (!buffer->managed.create(index ? GPU_BUFFER_INDEX : GPU_BUFFER_VERTEX, bytes, data, zero)) {
    delete buffer;
    return nullptr;
  }
  return buffer;
}

void GpuBufferRelease(GpuBuffer *buffer) {
  if (!buffer) return;
  SyncLocker locker(D.lock);
  if (buffer->mapped) GpuBufferUnlock(*buffer);
  GlDeleteLater(GPU_OBJECT_BUFFER, buffer->name);
  delete buffer;
}

Byte *GpuBufferLock(GpuBuffer &buffer, Int mode) {
  if (buffer.mapped) return nullptr;
  Byte *data;
  if (buffer.dynamic) {
    if (!Gl) return nullptr;
    Gl->BindBuffer(GL_ARRAY_BUFFER, buffer.name);
    // Discarding: new storage, so draws queued on the old one are never waited for.
    if (mode == LOCK_WRITE) Gl->BufferData(GL_ARRAY_BUFFER, buffer.bytes, nullptr, GL_STREAM_DRAW);
    data = static_cast<Byte *>(Gl->MapBufferRange(GL_ARRAY_BUFFER, 0, buffer.bytes, MapAccess(mode)));
  } else {
    data = buffer.managed.lock();
  }
  buffer.mapped = data != nullptr;
  buffer.wrote = mode != LOCK_READ;
  return data;
}

void GpuBufferUnlock(GpuBuffer &buffer) {
  if (!buffer.mapped) return;
  buffer.mapped = false;
  if (buffer.dynamic) {
    if (!Gl) return;
    Gl->BindBuffer(GL_ARRAY_BUFFER, buffer.name);
    Gl->UnmapBuffer(GL_ARRAY_BUFFER);
  } else if (buffer.wrote) {
    buffer.managed.unlock();
  }
}

UInt GlGpuBufferName(const GpuBuffer &buffer) { return buffer.dynamic ? buffer.name : buffer.managed.glName(); }

UInt GlGpuBufferBind(GpuBuffer &buffer, UInt target) {
  if (!buffer.dynamic) return buffer.managed.bind();
  Gl->BindBuffer(target, buffer.name);
  return buffer.name;
}
}  // namespace XN
