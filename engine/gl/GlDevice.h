#pragma once
// GlDevice: what the GL layer keeps of the context it draws on, in one object, GlDev: the
// context's entry points (loaded by GlStart) and its capabilities, the framebuffer and sampler
// caches with the bindings they know, the texture units' sampler objects and the active unit,
// the draws' vertex stream, the upload queue and the names waiting for deletion, the error hook
// and the GL thread, and the record of the frame's draws and state calls. Each part keeps its
// own interface (GlStart.h, GlFramebufferCache.h, GlSamplerCache.h, GlSamplerUnits.h,
// graphics/GpuDraw.h, GlUploads.h, GlThreadCheck.h); the table in use, Gl (GlCalls.h), stays
// apart, since every GL call reads it and a counter or the memory device may stand in front.
//
// Frames: the device's present (GlDisplay::flip) ends a frame; frame() is the record of the last
// one ended, frameSoFar() of the one going on. The draws count the draws and primitives, a
// running call counter the GL calls, the render-state cache (D) the state calls.
//
// Main thread only, but the upload queue, the deletion list and the GL thread's id, which the
// calls of GlUploads.h and GlThreadCheck.h reach from any thread.
#include <atomic>

#include "gl/GlCalls.h"
#include "gl/GlDrawState.h"
#include "gl/GlFrameRecord.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlSamplerCache.h"
#include "gl/GlSamplerUnits.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"

namespace XN {
class GlDevice {
 public:
  GlCalls calls;  // the context's entry points
  GlCaps caps;
  GlFramebufferCache framebuffers;
  GlSamplerCache samplers;
  GlSamplerUnitState units;
  GlDrawState draw;
  GlUploadLists uploads;
  GlErrorHook errorHook = nullptr;  // null: GL errors are logged
  std::atomic<UInt> thread{0};      // GetThreadId of the GL thread; 0: none yet

  // Counted as they happen (draws, primitives, GL calls) since the start.
  GlFrameRecord counted;

  GlFrameRecord frame() const { return frame_; }
  GlFrameRecord frameSoFar() const;
  // Ends the frame: its record becomes frame() and the next one starts.
  void frameEnd();

 private:
  // The running totals: the counted ones and the render-state cache's.
  GlFrameRecord totals() const;
  GlFrameRecord frame_, start_;
};
extern GlDevice GlDev;
}  // namespace XN
