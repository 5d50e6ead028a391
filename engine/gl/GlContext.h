#pragma once
// GlContext: a GL context behind one small interface (make current, present, find entry
// points), so the device layer never includes SDL or EGL. Two kinds exist: the window context
// (SdlGlContext.h) and the surfaceless one for tests and build-time tools
// (EglSurfacelessContext.h). Both ask for a core profile of version 3.3 or later without a
// default depth buffer; whether the context is good enough is GlStart's check (GlStart.h).
//
// Ownership: the creator owns the context; it must outlive every GL object made in it.
// Threads: a context is current on one thread at a time: the device's on the main thread, the
// shared contexts it makes (createShared) on the worker threads they are lent to
// (GlWorkerContexts.h).
#include <memory>

#include "gl/GlCalls.h"

namespace XN {
class GlContext {
 public:
  virtual ~GlContext() = default;
  // Makes the context current on the calling thread; false when it cannot.
  virtual Bool makeCurrent() = 0;
  // Shows the window's back buffer; nothing for a context without a window.
  virtual void swap() = 0;
  // Sets the swap interval (1: wait for the screen's refresh, 0: do not); false when refused.
  virtual Bool swapInterval(Int interval) = 0;
  // Where the context's entry points are found.
  virtual GlProcLoader loader() const = 0;
  // A context that shares this one's objects (textures, buffers, sync objects; not vertex arrays
  // or framebuffers), current nowhere; made on the thread where this one is current, which it
  // stays. Null when this kind of context cannot make one.
  virtual std::unique_ptr<GlContext> createShared() { return nullptr; }
  // Makes no context current on the calling thread, where this one is current; only the contexts
  // createShared makes need it.
  virtual void release() {}
};
}  // namespace XN
