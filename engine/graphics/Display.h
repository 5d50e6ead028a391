#pragma once
// The global display object D. So far it holds the display lock, taken by every thread that
// calls the graphics device (caches and maps release it while they wait for their own lock), the
// capabilities the image code reads, the current matrices of drawing, the current
// level-of-detail factor and the 3-D view's near and far distances and projection mode, the
// settings and sizes the application's frame reads, and the device calls of the frame, which go
// to the installed DisplayDriver (DisplayDriver.h; without one the
// null display serves).
//
// Threads: the main thread calls the device; only flip may run on the frame-sync thread, with
// the display lock held, when the driver presents off the main thread.
#include "base/Installed.h"
#include "graphics/DisplayDriver.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "thread/SyncLock.h"

namespace XN {
struct ImageHeader;

class Display {
 public:
  SyncLock lock;  // the display lock

  Bool fullScreen = false;  // full-screen mode
  Bool sync = false;        // vertical synchronisation: presents wait for the screen's refresh
  Bool ready = false;       // the device can draw
  Int resW = 0, resH = 0;   // the requested resolution (0: not given), written by window creation
  Int windowW = 0, windowH = 0;  // the main window's client size in pixels
  // Screen units: the client area spans x from -w to w and y from h at the top to -h at the
  // bottom. Without a device driver that sets its own, h = 1 / scale and w = the client's width
  // over its height / scale (screenFromWindow).
  Flt w = 1, h = 1, scale = 1;
  // Recomputes w and h from the window's client size (a size of 0 counts as 1 pixel).
  void screenFromWindow();
  // The screen position of a client pixel (x from -w, y from h downward).
  Vec2 pixelToScreen(const VecI2 &pixel) const;
  // A size in pixels as a size in screen units.
  Vec2 pixelToScreenSize(const VecI2 &size) const;
  // Switches between full-screen and windowed mode: windowed at the application's windowed
  // size; full screen at that size when window_size is true, else at the desktop's. Without a
  // device only the flag changes.
  void toggleFullScreen(Bool window_size);

  // The driver's create; the device exists once it succeeded.
  Bool create();
  // Deletes the device (nothing without one); D is no longer ready.
  void del();
  Bool created() const { return created_; }
  // Changes the mode (see DisplayDriver::mode); a failure stops the program (DisplayModeError).
  void mode(Int w, Int h, Int full);
  Bool flip() { return driver_.used().flip(); }
  Int reset() { return driver_.used().reset(); }
  void finish() { driver_.used().finish(); }
  void fadeUpdate() { driver_.used().fadeUpdate(); }
  void fadeDraw() { driver_.used().fadeDraw(); }
  void setFade(Flt time, Bool capture_now) { driver_.used().setFade(time, capture_now); }
  void viewRect(const RectI *rect) { driver_.used().viewRect(rect); }
  Bool changeScreenMode(Bool active) { return driver_.used().changeScreenMode(active); }
  void clearRenderTargetPool(Flt grey) { driver_.used().clearRenderTargetPool(grey); }
  Bool presentsOffThread() const { return driver_.used().presentsOffThread(); }
  UInt prepareWindow() { return driver_.used().prepareWindow(); }

  // Installs the driver (null: the null display again); the caller keeps it alive while it is
  // installed. Install before the display is created.
  void use(DisplayDriver *driver) { driver_.use(driver); }

  // What the device can do with images, read by the image code: whether 2-D, volume and cube
  // textures need power-of-two sizes, whether the device is the null reference device (no
  // GPU: textures live in memory), and the largest texture side. The device layer sets them
  // when it starts; they hold the memory device's set until then, and tests change them to
  // reach the other paths.
  Bool texPow2 = false, texPow2Volume = false, texPow2Cube = false;
  Bool nullReference = false;
  Int maxTexSize = 16384;
  // Called when an image file is loaded, with its header: how many top mip levels to drop.
  // Null: none are dropped.
  Int (*imageLoadShrink)(const ImageHeader &header) = nullptr;
  // The matrix of the object being drawn (its local space to the world) and the view matrix
  // (the world to the camera's space, z the depth in front of the camera). Both start as the
  // identity.
  Matrix objectMatrix = identity, viewMatrix = identity;
  // The current level-of-detail factor, the one of the display's factors that the level-of-
  // detail selection made current for this kind of drawing; meshes scale their squared distances
  // by it. It starts at 1, the factor of the default view.
  Flt lodCurrent = 1;
  // The 3-D view: the near distance (a point nearer in view space lies behind the near plane),
  // the far distance (the view range; the programs set their own) and the field-of-view mode
  // (0 to 2 perspective, 3 and above orthographic).
  struct View {
    Flt from = 0.05f;
    Flt range = 100;
    Int fovMode = 0;
  } view;

 private:
  Installed<DisplayDriver> driver_;
  Bool created_ = false;
  static constexpr Matrix identity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
};
extern Display D;

// Called by every engine thread just before it ends; the device keeps no per-thread state
// that would need releasing, so it does nothing.
void ThreadEndGpuUse();
}  // namespace XN
