#include "gl/GlBuffer.h"

#include "gl/GlCalls.h"
#include "graphics/Display.h"

namespace XN {
UInt GlBufferTarget(GPU_BUFFER kind) {
  static constexpr UInt targets[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_UNIFORM_BUFFER};
  return targets[kind];
}

Bool GlBuffer::create(GPU_BUFFER kind, Long size, CPtr data, Bool zero) {
  SyncLocker locker(D.lock);
  del();
  if (size <= 0 || size > 0x7FFFFFFF) return false;
  kind_ = kind;
  copy_.setNumUnconstructed(Int(size));
  if (data)
    Copy(copy_.data(), data, Int(size));
  else if (zero)
    Zero(copy_.data(), Int(size));
  changed_ = true;
  GlUploadQueue(*this);
  return true;
}

void GlBuffer::del() {
  SyncLocker locker(D.lock);
  GlUploadCancel(*this);
  GlDeleteLater(GPU_OBJECT_BUFFER, name_);
  name_ = 0;
  copy_.del();
  changed_ = false;
}

Byte *GlBuffer::lock() { return copy_.elms() ? copy_.data() : nullptr; }

void GlBuffer::unlock() {
  if (!is()) return;
  SyncLocker locker(D.lock);
  changed_ = true;
  GlUploadQueue(*this);
}

Long GlBuffer::upload() {
  if (!changed_) return 0;
  UInt target = GlBufferTarget(kind_);
  if (!name_) Gl->GenBuffers(1, &name_);
  Gl->BindBuffer(target, name_);
  Gl->BufferData(target, copy_.elms(), copy_.data(), GL_STATIC_DRAW);
  changed_ = false;
  return copy_.elms();
}

UInt GlBuffer::bind() {
  if (!is()) return 0;
  SyncLocker locker(D.lock);
  if (changed_) {
    GlUploadCancel(*this);
    upload();
  } else {
    Gl->BindBuffer(GlBufferTarget(kind_), name_);
  }
  return name_;
}
}  // namespace XN
