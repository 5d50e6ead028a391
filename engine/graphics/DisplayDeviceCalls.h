#pragma once
// What a display device (the GL driver, gl/GlDisplay.h) asks of the engine around it while it
// makes, resets and deletes itself, so that the device layer names no window, renderer,
// immediate drawing or frame clock. The renderer installs the engine's answers in a static
// initialiser beside its creation, which the display calls, so every program with a display has
// them; the base answers for none: no window, the screen mode kept, targets made without fail
// (none), no buffers, no clock. Main thread.
#include "base/Installed.h"
#include "base/Types.h"

struct SDL_Window;

namespace XN {
class Display;

// No virtual destructor, as the shading calls (ShadingCalls.h): never deleted through this
// type, and alive through the exit handlers, where the display may still be deleted.
struct DisplayDeviceCalls {
  // The main window the device draws into and sets modes and gamma on; null without one.
  virtual SDL_Window *window() { return nullptr; }
  // At a reset, before the back buffer is made again: the screen mode the application wants
  // set again (full screen while it is active, for a full-screen window); false when refused.
  virtual Bool screenModeRestore(Display &d) { return (void)d, true; }
  // The render targets around the device's back buffer: made once it exists (false: they cannot
  // be), deleted before it goes or is made again; the pooled ones cleared to grey.
  virtual Bool targetsCreate() { return true; }
  virtual void targetsDelete() {}
  virtual void targetPoolClear(Flt grey) { (void)grey; }
  // Immediate drawing's dynamic buffer: given up before a reset, made again after it.
  virtual void buffersLost() {}
  virtual void buffersRestore() {}
  // A reset ended: the frame it ran in took its time and the next one makes again, at first use,
  // what the reset dropped, so the frame clock leaves those two deltas out.
  virtual void resetDone() {}
};
inline constinit Installed<DisplayDeviceCalls> DeviceCalls;
}  // namespace XN
