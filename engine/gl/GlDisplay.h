#pragma once
// GlDisplay: the display driver on the GL layer, installed with D.use. create makes a GL context
// on the application's main window (SdlGlContext; or draws on a context given with useContext,
// such as an EGL surfaceless one in tests), starts GL on it (GlStart: an unusable context stops
// the program), fills D's device facts from GlDev.caps (adapter name = GL_RENDERER, shader model
// SM_GL, texture size, draw buffers, anisotropy and multisample limits; no power-of-two needs;
// render targets may differ in bit depth and blend together), lists the desktop modes, saves the
// desktop gamma ramp (the identity ramp when SDL cannot read it), makes the back buffer and puts
// GlRenderStates behind D's render-state cache, whose whole state it then issues.
//
// Images: create installs the driver's GL image device (GlImageDevice) in place of the one
// installed before, which del puts back. Back buffer: a render target of that device (R8G8B8A8,
// no depth: the main depth is a render target) at the client size, wrapped as Renderer.mainColor
// (Renderer.mainColorWrap; Renderer.rtCreate binds it with the main depth); the viewport becomes
// the whole back buffer at creation and keeps its cached value across a reset.
// flip blits it into the window's framebuffer turned upside down (GL counts window rows from
// the bottom, the device's from the top), keeps the bound targets and swaps, waiting for the
// screen's refresh when D.sync is set; a context without a window only swaps. finish waits on a fence. reset is the re-creation sequence of a mode, size,
// sync or sample change: the back buffer is made again at the new size and the whole state
// issued again; GL loses no device, so there is no retry while in the background. Mode changes
// go to the window through SDL (size, full-screen display mode).
//
// Shaders: create installs a GL shader device (GlShaderDevice, its textures through the
// driver's GL image device) in place of the one installed before, which del puts back; so D
// loads the main shader after create (runsShaders).
//
// The renderer's targets (Renderer.rtCreate / rtDel) are made and released around the device;
// clearRenderTargetPool fills its luminance targets. Seams: the immediate drawing layer's dynamic
// buffer is made again after a reset (D makes and deletes the layer, the main shader and the colour
// palette itself, and writes the effect settings); the GUI comes with its own layer.
//
// Worker spans (ThreadBeginGpuUse): two contexts sharing the device's (GlWorkerContexts), lent
// to worker threads for their spans so that their textures upload on them. They cost nothing
// until a worker asks: the first present after a worker's span found none makes them (that span
// and the ones before leave their uploads to the main thread, as they do where no context can be
// shared or made current on a worker). del deletes them (one still lent, its borrower's end).
//
// Main thread only (GL's thread), but the worker span calls; mode, reset and gamma changes hold
// D.lock.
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
  // The renderer's luminance targets (ClearRenderTargetPool).
  void clearRenderTargetPool(Flt grey) override;
  Bool threadBeginGpuUse() override { return workers_.begin(); }
  void threadEndGpuUse() override { workers_.end(); }
  // Worker contexts not lent.
  Int workerContextsFree() const { return workers_.free(); }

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
