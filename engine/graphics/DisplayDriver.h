#pragma once
// What a graphics device implements for the display object D: creating and deleting the device
// for the main window, display modes, presenting, resets, the screen fade and the view
// rectangle. D passes its calls to the driver installed with Display::use.
//
// This base is the null display that serves while no device is installed: create succeeds and
// makes D ready, with the window's client size as the display's size; presents succeed, resets
// report RESET_OK, a mode change takes the new size, and drawing steps do nothing. A driver
// derives from it and overrides what its device does. Main thread only, except flip when
// presentsOffThread is true (then the frame-sync thread presents, holding D's lock) and the
// worker span calls, which run on the workers.
#include "base/Types.h"

namespace XN {
class Display;
struct RectI;

// Results of a device reset or mode change.
enum RESET_RESULT : Int {
  RESET_OK,
  RESET_DEVICE_NOT_CREATED,
  RESET_CUSTOM_LOST_FAILED,
  RESET_CUSTOM_RESET_FAILED,
  RESET_DEVICE_RESET_FAILED,
  RESET_RENDER_TARGET_FAILED,
};

struct DisplayDriver {
  virtual ~DisplayDriver() = default;
  // Sets what the device needs of the main window before it is created (GL attributes) and
  // returns the SDL window flags it needs (SDL_WINDOW_OPENGL); the null display needs none.
  virtual UInt prepareWindow() { return 0; }
  // The graphics interface's name ("OpenGL"); the null display has none.
  virtual CChar8 *apiName() const { return ""; }
  // Sends a gamma ramp (red, green, blue) to the screen; false when refused.
  virtual Bool gammaRampSet(const UShort (&ramp)[3][256]) { return (void)ramp, false; }
  // The device draws through shader programs (it installs a shader device at create): D then
  // loads the main shader after the device's creation and forgets it at its deletion.
  virtual Bool runsShaders() const { return false; }
  // Creates the device for the main window and fills d's size fields; false ends start-up.
  virtual Bool create(Display &d);
  virtual void del(Display &d);
  // Sets the client size (a size of 0 or less keeps that axis) and full-screen mode (negative
  // keeps it) on the created device; a RESET_RESULT.
  virtual Int mode(Display &d, Int w, Int h, Int full);
  // Presents the finished frame; false when the device was lost.
  virtual Bool flip() { return true; }
  // Restores a lost device; a RESET_RESULT.
  virtual Int reset() { return RESET_OK; }
  // Waits until the device has finished the work given to it.
  virtual void finish() {}
  // The screen fade and the view's rectangle of the display D (graphics/Display.h; the bases in
  // DisplayFade.cpp and DisplayView.cpp do the work): a fade of time seconds (0 or less stops
  // it), capture_now copying the main colour target at once, else at the next fade draw; the
  // view's rectangle in pixels, null the whole client.
  virtual void fadeUpdate();
  virtual void fadeDraw();
  virtual void setFade(Flt time, Bool capture_now);
  virtual void viewRect(const RectI *rect);
  // Sets the full-screen mode while the application is active, the desktop mode otherwise.
  virtual Bool changeScreenMode(Bool active) { return (void)active, true; }
  // Clears every pooled render target to grey in all four channels.
  virtual void clearRenderTargetPool(Flt grey) { (void)grey; }
  // The device can present from a thread other than the one that draws: a frame-sync thread
  // then presents while the main thread goes on with the next update.
  virtual Bool presentsOffThread() const { return false; }
  // A worker thread's span of resource work (ThreadBeginGpuUse, Display.h), on that thread:
  // begin may make a context of the device current there, true when it did; end, called only
  // after a begin that gave true, finishes the thread's work on it and takes it back. The null
  // display has none.
  virtual Bool threadBeginGpuUse() { return false; }
  virtual void threadEndGpuUse() {}
};
}  // namespace XN
