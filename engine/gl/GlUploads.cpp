/*
 * Keeps two lists under D.lock: objects due for upload and GL names due for deletion. The queue
 * holds bare pointers, so an object must be cancelled before it is destroyed. GlUploadStep and
 * GlDeleteQueued hold the lock for their whole run, so other threads' additions wait until they
 * finish.
 */
#include "gl/GlUploads.h"

#include <cstdint>

#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlImageDevice.h"
#include "graphics/Display.h"

namespace XN {
namespace {
Memc<GlPending *> &Queued() { return GlDev.uploads.queue; }

Int QueuedIndex(GlPending &object) {
  for (Int i = 0; i < Queued().elms(); i++)
    if (Queued()[i] == &object) return i;
  return -1;
}
}  // namespace

void GlUploadQueue(GlPending &object) {
  SyncLocker locker(D.lock);
  if (QueuedIndex(object) < 0) Queued().add(&object);
}

void GlUploadCancel(GlPending &object) {
  SyncLocker locker(D.lock);
  Int i = QueuedIndex(object);
  if (i >= 0) Queued().remove(i, true);
}

Int GlUploadStep(Long max_bytes) {
  SyncLocker locker(D.lock);
  if (!Queued().elms()) return 0;
  GlWorkTextureUnit work;
  Long done = 0;
  Int uploaded = 0;
  // The budget is checked before each object, so the last may exceed it: with max_bytes 100 and
  // objects of 60 bytes, two are uploaded, 120 bytes in all.
  for (; uploaded < Queued().elms() && (uploaded == 0 || done < max_bytes); uploaded++)
    done += Queued()[uploaded]->upload();
  Int left = Queued().elms() - uploaded;
  // Moves the rest to the front in queue order; each source lies ahead of its target, so nothing
  // is overwritten before it is copied.
  for (Int i = 0; i < left; i++) Queued()[i] = Queued()[i + uploaded];
  Queued().setNum(left);
  return Queued().elms();
}

Int GlUploadsQueued() {
  SyncLocker locker(D.lock);
  return Queued().elms();
}

void GlDeleteLater(GPU_OBJECT kind, ULong name) {
  if (!name) return;
  SyncLocker locker(D.lock);
  GlDev.uploads.dead.add({kind, name});
}

Int GlDeleteQueued() {
  SyncLocker locker(D.lock);
  Int deleted = GlDev.uploads.dead.elms();
  for (const GlUploadLists::DeadName &dead : GlDev.uploads.dead) {
    UInt name = UInt(dead.name);
    switch (dead.kind) {
      case GPU_OBJECT_BUFFER:
        Gl->DeleteBuffers(1, &name);
        break;
      case GPU_OBJECT_TEXTURE:
        // GL may give a deleted name to a new texture, which must not find a framebuffer cached
        // for the old one.
        GlDev.framebuffers.forget(name);
        Gl->DeleteTextures(1, &name);
        break;
      case GPU_OBJECT_PROGRAM:
        Gl->DeleteProgram(name);
        break;
      case GPU_OBJECT_SHADER:
        Gl->DeleteShader(name);
        break;
      case GPU_OBJECT_SYNC:
        // Uses the full ULong, since a sync handle is a pointer and the UInt name would cut it
        // short on 64-bit systems.
        Gl->DeleteSync(reinterpret_cast<GLsync>(uintptr_t(dead.name)));
        break;
      default:
        break;
    }
  }
  GlDev.uploads.dead.clear();
  return deleted;
}
}  // namespace XN
