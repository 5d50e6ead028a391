#pragma once
// The global display object D. So far it holds the display lock, taken by every thread that
// calls the graphics device (caches and maps release it while they wait for their own lock), the
// capabilities the image code reads, the current level-of-detail factor, the application's 3-D
// view and the viewport last applied with what the screen projection reads of them, the
// settings and sizes the application's frame reads, and the device calls of the frame, which go
// to the installed DisplayDriver (DisplayDriver.h; without one the
// null display serves).
//
// Threads: the main thread calls the device; only flip may run on the frame-sync thread, with
// the display lock held, when the driver presents off the main thread.
#include "base/Installed.h"
#include "graphics/DisplayDriver.h"
#include "graphics/RenderStates.h"
#include "graphics/RenderViewport.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "memory/Memc.h"
#include "string/Str8.h"
#include "thread/SyncLock.h"

namespace XN {
struct ImageHeader;
struct Plane;

enum SHADER_MODEL : Byte { SM_UNKNOWN, SM_GL_ES_2, SM_GL_ES_3, SM_GL, SM_2, SM_3, SM_4, SM_4_1, SM_5 };
// A distinct desktop mode.
struct DisplayMode {
  Int w, h;
};

class Display : public RenderStates {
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

  // The driver's create; the device exists once it succeeded. Then, with a driver that runs
  // shaders, the main shader is loaded (MainShader.create: a missing or incomplete "Main" stops
  // the program); with a GL device the immediate drawing layer is made (InitVtxInd, its default
  // techniques from the main shader); last the identity object matrix with no angular velocity.
  Bool create();
  // Deletes the device (nothing without one): the immediate drawing layer first, then the main
  // shader (drivers that run shaders); D is no longer ready.
  void del();
  Bool created() const { return created_; }
  // Changes the client size and full-screen mode: w or h of 0 or less keeps that axis, full
  // below 0 keeps the flag. Nothing changed: RESET_OK. Without a device the values are stored
  // and the render resolution recomputed; with one the driver applies them (DisplayDriver::mode).
  // A RESET_RESULT.
  Int modeTry(Int w, Int h, Int full);
  // modeTry; a failure stops the program (DisplayModeError).
  void mode(Int w, Int h, Int full);
  // modeTry; when that fails, the previous mode again; when that fails too, DisplayModeError
  // naming both results.
  void modeSafe(Int w, Int h, Int full);
  // "OpenGL" on the GL device, "" without a device layer.
  CChar8 *apiName() const { return driver_.used().apiName(); }
  // "GL ES 2", "GL ES 3", "GL", "2", "3", "4", "4.1", "5"; "Unknown" for any other value.
  static CChar8 *shaderModelName(Int model);

  // Device facts the driver fills at create: the shader model, the adapter name, the largest
  // multisample count, render targets drawn at once (1-255), the anisotropy limit (1-255), and
  // whether render targets drawn together may differ in bit depth and blend.
  Byte shaderModel = SM_UNKNOWN;
  Str8 deviceName;
  Int maxSamples = 1;
  Byte maxRenderTargets = 1, maxAnisotropy = 1;
  Bool mrtIndependentBitDepths = false, mrtBlend = false;
  // Distinct desktop modes sorted by width, then height (filled at create).
  Memc<DisplayMode> modes;
  // Fits the client size to the device before a create or reset: a size reaching the desktop's
  // in both axes means full screen; full screen snaps to a mode (FullScreenMode; false when
  // there is none); a window is fitted to the monitor (WindowedResolution, with the sizes of
  // App.monitorRects). Then the render resolution is recomputed.
  Bool presentParams();
  // The render resolution: each side of the client size times (density + 1) / 128, rounded,
  // at least 1. With a known texture limit and a density above 127, a render side above the
  // limit lowers the density until it fits.
  Byte density = 127;
  VecI2 renderRes{1, 1};
  void renderResUpdate();
  // The multisample count the device gives for a request: 1 for 0 or less, else the largest
  // count up to min(request, 16) that maxSamples allows.
  Byte samplesSupported(Int request) const;
  Byte samples = 1;
  // Gamma: 0 keeps the desktop's ramp; a ramp entry becomes round(pow(desktop / 65535, e) x
  // 65535) with e = 1 - g / 2 for g <= 0, else 1 / (1 + g / 2). Without a device only stored.
  Flt gamma = 0;
  Bool gammaInUse = false;
  UShort desktopRamp[3][256] = {};
  void gammaSet(Flt g);
  // The ramp gamma g gives from the desktop ramp.
  void gammaRamp(Flt g, UShort (&ramp)[3][256]) const;
  // Between the device's begin and end of a scene; while reset runs.
  Bool inScene = false, resetting = false;
  // Called by reset before the device is reset, and after a successful reset; false fails it.
  Bool (*lost)() = nullptr;
  Bool (*resetCallback)() = nullptr;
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
  // User clip plane 0. clipPlane keeps the world-space plane (a point on it, its normal) in clip
  // space: the plane (n, -dot(n, point)) taken through the inverse of ViewMatrix (graphics/Camera.h)
  // times ProjMatrix (graphics/ObjectMatrices.h), so that a vertex's clip distance dot(clip position, plane)
  // equals dot(n, vertex - point) and geometry on the normal's side stays (a singular view times
  // projection gives a plane that means nothing). clipPlaneEnable turns plane 0 on with bit 0 of
  // mask (the other bits name planes nothing sets) and is issued every time (not cached, not part
  // of a reset). The main shader's "ClipPlane" parameter holds the plane while it is on and
  // (0, 0, 0, 0), which clips nothing, while it is off: every vertex stage writes its distance,
  // and a driver may clip by a written distance whose plane is disabled (llvmpipe does).
  void clipPlane(const Plane &plane);
  void clipPlaneEnable(Byte mask);
  Vec4 clipPlaneValue{0, 0, 0, 0};  // in clip space
  Bool clipPlaneOn = false;
  // Fur: the factor of an object's velocity and the downward pull in the force that bends fur.
  Flt furVelScale = -0.75f, furGravity = -1;
  // The current level-of-detail factor, the one of the display's factors that the level-of-
  // detail selection made current for this kind of drawing; meshes scale their squared distances
  // by it. It starts at 1, the factor of the default view.
  Flt lodCurrent = 1;
  // The application's 3-D view (near and far distance, field of view and its mode, its pixel
  // rectangle; it covers the whole target until a view is set) and the viewport last applied to
  // the bound target, which the view frustum is built from.
  RenderViewport view{.full = true, .fov = {1.3089969f, 1.3089969f}}, viewApplied = view;
  // The view as the screen projection reads it: its rectangle in screen units, that rectangle's
  // centre, and the tangent of half the field of view per screen unit (the orthographic size per
  // screen unit in orthographic views).
  Rect viewRectScreen{{-1, -1}, {1, 1}};
  Vec2 viewCenter{0, 0}, projScale{1, 1};
  // The distance between the stereo eyes.
  Flt eyeDistance() const { return eyeDistance_; }
  Display &eyeDistance(Flt distance) {
    eyeDistance_ = distance;
    return *this;
  }
  // The range of grass drawing.
  Flt grassRange() const { return grassRange_; }
  // A rectangle of screen units as fractions 0..1 of the render target, y downward:
  // u = (x + w) / 2w, v = (h - y) / 2h (the rectangle's y edges trade places).
  Rect screenToUV(const Rect &screen) const;
  // Fills the current viewport of the colour targets bound now with the colour, whatever the
  // render states (through the image device; nothing without one or without bound targets).
  void clearCol(const Color &color);

 private:
  Installed<DisplayDriver> driver_;
  Bool created_ = false;
  Flt eyeDistance_ = 0.064f, grassRange_ = 50;
};
extern Display D;

// Adds a mode to modes, keeping them distinct and sorted by width, then height.
void DisplayModeAdd(Memc<DisplayMode> &modes, Int w, Int h);
// The full-screen mode for res: the exact mode (searched from the end), else the mode whose
// pixel count differs least (the later one on a tie). False, res unchanged, for no modes.
Bool FullScreenMode(const Memc<DisplayMode> &modes, VecI2 &res);
// A window's client size for res: reaching min(max_maximized, max_normal + 1) in both axes gives
// max_maximized, otherwise each axis is limited to max_normal.
VecI2 WindowedResolution(const VecI2 &res, const VecI2 &max_normal, const VecI2 &max_maximized);

// Called by every engine thread just before it ends; the device keeps no per-thread state
// that would need releasing, so it does nothing.
void ThreadEndGpuUse();
}  // namespace XN
