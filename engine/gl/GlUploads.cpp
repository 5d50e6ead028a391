#include "gl/GlUploads.h"

#include <cstdint>

#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "graphics/Display.h"
#include "memory/Memc.h"

namespace XN {
namespace {
Memc<GlPending *> UploadQueue;
struct DeadName {
  GPU_OBJECT kind;
  ULong name;
};
Memc<DeadName> DeadNames;

Int UploadQueueIndex(GlPending &object) {
  for (Int i = 0; i < UploadQueue.elms(); i++)
    if (UploadQueue[i] == &object) return i;
  return -1;
}
}  // namespace

void GlUploadQueue(GlPending &object) {
  SyncLocker locker(D.lock);
  if (UploadQueueIndex(object) < 0) UploadQueue.add(&object);
}

void GlUploadCancel(GlPending &object) {
  SyncLocker locker(D.lock);
  Int i = UploadQueueIndex(object);
  if (i >= 0) UploadQueue.remove(i, true);
}

Int GlUploadStep(Long max_bytes) {
  SyncLocker locker(D.lock);
  if (!UploadQueue.elms()) return 0;
  GlWorkTextureUnit work;
  Long done = 0;
  Int uploaded = 0;
  for (; uploaded < UploadQueue.elms() && (uploaded == 0 || done < max_bytes); uploaded++)
    done += UploadQueue[uploaded]->upload();
  Int left = UploadQueue.elms() - uploaded;
  for (Int i = 0; i < left; i++) UploadQueue[i] = UploadQueue[i + uploaded];
  UploadQueue.setNum(left);
  return UploadQueue.elms();
}

Int GlUploadsQueued() {
  SyncLocker locker(D.lock);
  return UploadQueue.elms();
}

void GlDeleteLater(GPU_OBJECT kind, ULong name) {
  if (!name) return;
  SyncLocker locker(D.lock);
  DeadNames.add({kind, name});
}

Int GlDeleteQueued() {
  SyncLocker locker(D.lock);
  Int deleted = DeadNames.elms();
  for (const DeadName &dead : DeadNames) {
    UInt name = UInt(dead.name);
    switch (dead.kind) {
      case GPU_OBJECT_BUFFER:
        Gl->DeleteBuffers(1, &name);
        break;
      case GPU_OBJECT_TEXTURE:
        GlFramebuffers.forget(name);
        Gl->DeleteTextures(1, &name);
        break;
      case GPU_OBJECT_PROGRAM:
        Gl->DeleteProgram(name);
        break;
      case GPU_OBJECT_SHADER:
        Gl->DeleteShader(name);
        break;
      case GPU_OBJECT_SYNC:
        Gl->DeleteSync(reinterpret_cast<GLsync>(uintptr_t(dead.name)));
        break;
      default:
        break;
    }
  }
  DeadNames.clear();
  return deleted;
}
}  // namespace XN
