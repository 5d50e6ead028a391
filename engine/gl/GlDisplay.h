#pragma once
// GlDisplay: the display driver on OpenGL (graphics/DisplayDriver.h), installed with D.use.
//
// create starts GL (GlStart: an unusable context stops the program) on a context of the main
// window, or on the one given with useContext; fills D's device facts from GlDev.caps; installs
// its image and shader devices in place of the ones before, which del puts back; makes the back
// buffer, an R8G8B8A8 render target of the client size, and issues the render-state cache's
// whole state. flip blits the back buffer into the window, turned upside down (GL counts window
// rows from the bottom), presents and ends the device's frame record (GlDevice.h). reset makes
// the back buffer again at the new size and issues the state again (GL loses no device), telling
// the textures of the layers above before and after (DisplayTextureCalls.h); mode
// changes the window through SDL, then resets.
//
// What it needs of the engine around it (the window, the application's screen mode, the targets
// around the back buffer, immediate drawing's buffer, the frame clock) it asks through the
// installed DisplayDeviceCalls (graphics/DisplayDeviceCalls.h), and nothing else.
//
// Worker spans (ThreadBeginGpuUse) borrow contexts that share the device's (GlWorkerContexts),
// made at the first present after a worker asked for one.
//
// Main thread only (GL's thread), but the worker span calls; reset, and so mode, holds D.lock.
#include <memory>

#include "gl/GlFence.h"
#include "gl/GlImageDevice.h"
#include "gl/GlRenderStates.h"
#include "gl/GlShaderDevice.h"
#include "gl/GlWorkerContexts.h"
#include "gl/SdlGlContext.h"
#include "graphics/DisplayDriver.h"

namespace XN {
class GlDisplay : public DisplayDriver {
 public:
  GlDisplay() = default;
  GlDisplay(const GlDisplay &) = delete;
  GlDisplay &operator=(const GlDisplay &) = delete;

  // Draws on context instead of a context of the main window (null: the window's); the caller
  // keeps it alive while the device exists. Without a window the client size is D.resW x
  // D.resH (at least 1 x 1).
  void useContext(GlContext *context) { given_ = context; }
  // The back buffer's GL framebuffer (0 while no device exists; the framebuffer cache owns it).
  UInt backBuffer() const { return framebuffer_; }

  CChar8 *apiName() const override { return "OpenGL"; }
  Bool runsShaders() const override { return true; }
  UInt prepareWindow() override;
  Bool create(Display &d) override;
  void del(Display &d) override;
  Int mode(Display &d, Int w, Int h, Int full) override;
  Bool flip() override;
  Int reset() override;
  void finish() override;
  Bool gammaRampSet(const UShort (&ramp)[3][256]) override;
  // The pooled targets, through DisplayDeviceCalls::targetPoolClear.
  void clearRenderTargetPool(Flt grey) override;
  Bool threadBeginGpuUse() override { return workers_.begin(); }
  void threadEndGpuUse() override { workers_.end(); }
  // Worker contexts not lent.
  Int workerContextsFree() const { return workers_.free(); }

 protected:
  // The shader device create installs, on the driver's image device (a GlShaderDevice): a driver
  // whose contexts share their objects with later ones (tests) overrides it with a device that
  // keeps its programs.
  virtual std::unique_ptr<GlShaderDevice> shaderDeviceMake(GlImageDevice &images);

 private:
  Bool backBufferCreate(Int w, Int h);
  void backBufferDel();
  void caps(Display &d);
  void after(Display &d, const RectI &viewport);

  Display *display_ = nullptr;
  GlContext *given_ = nullptr, *context_ = nullptr;
  SdlGlContext window_context_;
  GlRenderStates states_;
  GlFence fence_;
  GlImageDevice images_;
  GlWorkerContexts workers_;
  std::unique_ptr<GlShaderDevice> shaders_;
  ShaderDevice *previous_shaders_ = nullptr;
  ImageDevice *previous_images_ = nullptr;
  UInt framebuffer_ = 0;
  Int w_ = 0, h_ = 0;
};
}  // namespace XN
