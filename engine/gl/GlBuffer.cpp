/*
 * Moves a buffer's bytes between its processor copy and GL. create and unlock mark the copy
 * changed and queue it; bind, or the queue calling upload, later sends it whole. Once releaseCopy
 * has been asked, upload frees the copy, and lock fills a new one through readBack.
 */
#include "gl/GlBuffer.h"

#include "gl/GlCalls.h"
#include "gl/GlThreadCheck.h"
#include "graphics/Display.h"

namespace XN {
UInt GlBufferTarget(GPU_BUFFER kind) {
  static constexpr UInt targets[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_UNIFORM_BUFFER};
  return targets[kind];
}

Bool GlBuffer::create(GPU_BUFFER kind, Long size, CPtr data, Bool zero) {
  // create holds D.lock while del takes it again, so the lock must be one that a thread can take
  // twice.
  SyncLocker locker(D.lock);
  del();
  if (size <= 0 || size > 0x7FFFFFFF) return false;
  kind_ = kind;
  size_ = size;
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
  size_ = 0;
  changed_ = drop_copy_ = released_ = restored_ = false;
}

Byte *GlBuffer::lock() {
  if (!is()) return nullptr;
  if (released_) {
    SyncLocker locker(D.lock);
    if (!readBack()) return nullptr;
    released_ = false;
    restored_ = true;
  }
  return copy_.data();
}

void GlBuffer::unlock() {
  if (!is()) return;
  SyncLocker locker(D.lock);
  // released_ stays false here, so the new bytes survive until upload, where drop_copy_, still
  // set, frees them again.
  restored_ = false;
  changed_ = true;
  GlUploadQueue(*this);
}

void GlBuffer::unlockRead() {
  if (!restored_) return;
  SyncLocker locker(D.lock);
  copy_.del();
  released_ = true;
  restored_ = false;
}

void GlBuffer::releaseCopy() {
  SyncLocker locker(D.lock);
  if (!is() || released_) return;
  drop_copy_ = true;
  if (!Gl || !GlOnThread() || restored_) return;  // the upload or unlockRead frees it
  if (changed_) {
    // The upload happens right here, so the buffer leaves the queue first.
    GlUploadCancel(*this);
    upload();
  } else if (name_) {
    copy_.del();
    released_ = true;
  }
}

Bool GlBuffer::readBack() {
  if (!Gl || !name_ || !GlOnThread()) return false;
  UInt target = GlBufferTarget(kind_);
  Gl->BindBuffer(target, name_);
  const void *data = Gl->MapBufferRange(target, 0, size_, GL_MAP_READ_BIT);
  if (!data) return false;
  copy_.setNumUnconstructed(Int(size_));
  Copy(copy_.data(), data, Int(size_));
  Gl->UnmapBuffer(target);
  return true;
}

Long GlBuffer::upload() {
  if (!changed_) return 0;
  UInt target = GlBufferTarget(kind_);
  if (!name_) Gl->GenBuffers(1, &name_);
  Gl->BindBuffer(target, name_);
  Long bytes = copy_.elms();
  // BufferData gives the name new storage of the full size, so one call serves both the first
  // upload and later changes.
  Gl->BufferData(target, bytes, copy_.data(), GL_STATIC_DRAW);
  changed_ = false;
  if (drop_copy_) {
    copy_.del();
    released_ = true;
  }
  return bytes;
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
