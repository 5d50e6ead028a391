#pragma once
// The main-thread upload queue and the deferred deletions of the GL device.
//
// Worker threads never call GL: they create and fill the processor-side copies of buffers and
// textures under the display lock (D.lock) and queue the object. The main thread makes or
// updates the GL object at its first bind, or in GlUploadStep, the bounded pending-uploads step
// of the frame. Deleting a resource on any thread queues its GL name; the main thread deletes
// the queued names in GlDeleteQueued, after the frame's draws.
//
// The device object keeps both lists (GlDev.uploads, GlDevice.h).
//
// Threads: GlUploadQueue, GlUploadCancel and GlDeleteLater on any thread (they take D.lock);
// GlUploadStep and GlDeleteQueued on the main thread with a table in use.
#include "base/Types.h"
#include "memory/Memc.h"

namespace XN {
// An object whose GL side lags behind its processor-side copy.
class GlPending {
 public:
  // Main thread, D.lock held: makes or updates the GL object; the bytes it uploaded.
  virtual Long upload() = 0;

 protected:
  ~GlPending() = default;
};

enum GPU_OBJECT : Int { GPU_OBJECT_BUFFER, GPU_OBJECT_TEXTURE, GPU_OBJECT_PROGRAM, GPU_OBJECT_SHADER, GPU_OBJECT_SYNC };

// The objects waiting for their upload, in queue order, and the names waiting for deletion.
struct GlUploadLists {
  struct DeadName {
    GPU_OBJECT kind;
    ULong name;
  };
  Memc<GlPending *> queue;
  Memc<DeadName> dead;
};

// Queues object (nothing when it is queued already).
void GlUploadQueue(GlPending &object);
// Takes object out of the queue (nothing when it is not in it).
void GlUploadCancel(GlPending &object);
// Uploads queued objects in queue order until max_bytes were uploaded (at least one object
// when any is queued); the number still queued.
Int GlUploadStep(Long max_bytes);
// Objects queued.
Int GlUploadsQueued();

// Queues the GL name for deletion (nothing for 0); a sync object's name is its handle.
void GlDeleteLater(GPU_OBJECT kind, ULong name);
// Deletes the queued names (textures leave the framebuffer cache first); how many.
Int GlDeleteQueued();
}  // namespace XN
