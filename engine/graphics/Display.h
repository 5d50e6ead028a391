#pragma once
// The global display object D. So far it holds the display lock, taken by every thread that
// calls the graphics device (caches and maps release it while they wait for their own lock), and
// the capabilities the image code reads (both its ImageDisplay part, which D installs), the current level-of-detail factor, the application's 3-D
// view and the viewport last applied with what the screen projection reads of them, the
// settings and sizes the application's frame reads, and the device calls of the frame, which go
// to the installed DisplayDriver (DisplayDriver.h; without one the
// null display serves).
//
// Threads: the main thread calls the device; only flip may run on the frame-sync thread, with
// the display lock held, when the driver presents off the main thread.
#include "base/Installed.h"
#include "geometry/Rect.h"
#include "graphics/DisplayDriver.h"
#include "graphics/DisplaySettings.h"
#include "graphics/RenderStates.h"
#include "graphics/RenderViewport.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "image/ImageDisplay.h"
#include "image/ImagePtr.h"
#include "image/ImageRT.h"
#include "memory/Memc.h"
#include "string/Str8.h"

namespace XN {
struct Plane;

enum SHADER_MODEL : Byte { SM_UNKNOWN, SM_GL_ES_2, SM_GL_ES_3, SM_GL, SM_2, SM_3, SM_4, SM_4_1, SM_5 };
// A distinct desktop mode.
struct DisplayMode {
  Int w, h;
};

class Display : public ImageDisplay, public RenderStates, public DisplaySettings {
 public:
  Bool fullScreen = false;  // full-screen mode
  Bool sync = false;        // vertical synchronisation: presents wait for the screen's refresh
  Bool ready = false;       // the device can draw
  Int resW = 0, resH = 0;   // the requested resolution (0: not given), written by window creation
  Int windowW = 0, windowH = 0;  // the main window's client size in pixels
  // Screen units: the client area spans x from -w to w and y from h at the top to -h at the
  // bottom: w = size.x / scale, h = size.y / scale, with size chosen by the aspect mode from the
  // aspect a in use and the client's aspect (aspectUpdate). w2, h2, pixelSize (screen units per
  // pixel), pixelSizeHalf and pixelsPerUnit follow them and the client size (resolution(), a
  // size of 0 counting as 1 pixel). The conversions below read w, h and the client size.
  Flt w = 1, h = 1, w2 = 2, h2 = 2;
  Vec2 size{1, 1}, pixelSize{1, 1}, pixelSizeHalf{0.5f, 0.5f}, pixelsPerUnit{1, 1};
  VecI2 resolution() const;
  // The aspect: aspectRatio 0 (or up to 0.0002) follows the desktop's (4/3 when its size is
  // unknown); mode 0 keeps the height 1, mode 1 the width 1, mode 2 the shorter side 1. Full
  // screen: r = a, windowed: r = the client's aspect x a / the desktop's. Without a device the
  // values are only stored; the device's create and mode changes apply them (aspectUpdate).
  Flt aspectRatio() const { return aspectRatio_; }
  void aspectRatio(Flt x);
  Int aspectMode() const { return aspectMode_; }
  void aspectMode(Int mode);  // clamped to 0..2
  void aspectUpdate();
  Flt aspectInUse = 0, sizeAspect = 1, pixelAspect = 1;
  // The screen scale: values not above 0, infinite or NaN are refused (the scale stays).
  Flt scale() const { return scale_; }
  void scale(Flt s);
  // After w and h changed: the per-pixel sizes, the full view re-applied, then, when both old
  // sizes were above 0, the display's users told (DisplayUsers.h: the GUI fits its desktops to
  // the new screen) and sizeChangedCallback(old_w, old_h).
  void sizeChanged(Flt old_w, Flt old_h);
  void (*sizeChangedCallback)(Flt old_w, Flt old_h) = nullptr;
  // Conversions: pixels (y downward from the client's top) and screen units; rounded forms round
  // half away from zero after subtracting 0.0001; texture coordinates u = (x + w) / 2w, v = (h -
  // y) / 2h (a rectangle's y edges trade places).
  Vec2 pixelToScreen(const Vec2 &pixel) const;
  Vec2 pixelToScreen(const VecI2 &pixel) const;
  Rect pixelToScreenRect(const Rect &pixels) const;
  Rect pixelToScreenRect(const RectI &pixels) const;
  Vec2 pixelToScreenSize(const Vec2 &size) const;
  Vec2 pixelToScreenSize(const VecI2 &size) const;
  Vec2 screenToPixel(const Vec2 &screen) const;
  Rect screenToPixelRect(const Rect &screen) const;
  VecI2 screenToPixelI(const Vec2 &screen) const;
  RectI screenToPixelI(const Rect &screen) const;
  Vec2 screenToPixelSize(const Vec2 &size) const;
  Vec2 screenToUV(const Vec2 &screen) const;
  Rect screenToUV(const Rect &screen) const;
  Vec2 uvToScreen(const Vec2 &uv) const;
  // Moved to the nearest pixel boundary; the Rect form moves the whole rectangle so that min.x
  // and max.y lie on boundaries.
  Vec2 screenAlignedToPixel(const Vec2 &screen) const;
  void screenAlignToPixel(Vec2 &screen) const;
  void screenAlignToPixelX(Flt &x) const;
  void screenAlignToPixel(Rect &rect) const;
  // Switches between full-screen and windowed mode: windowed at the application's windowed
  // size; full screen at that size when window_size is true, else at the desktop's. Without a
  // device only the flag changes.
  void toggleFullScreen(Bool window_size);

  // The driver's create; the device exists once it succeeded. Then, with a driver that runs
  // shaders, the main shader is loaded (MainShader.create: a missing or incomplete "Main" stops
  // the program); with a GL device the immediate drawing layer is made (InitVtxInd, its default
  // techniques from the main shader); then the identity object matrix with no angular velocity,
  // every setting's shader parameter (writeShaderParams), and the view is marked for the next
  // viewRect to apply it to the device.
  Bool create();
  // Deletes the device (nothing without one): its users are told first (DisplayUsers.h: the GUI
  // empties the "Text Style" and "Font" caches, as fonts hold page textures of the device;
  // FontPtr and TextStylePtr must not outlive this),
  // the immediate drawing layer, then the main shader (drivers that run shaders); D is no longer
  // ready.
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
  // The installed driver (any thread; ThreadBeginGpuUse asks it).
  DisplayDriver &driver() const { return driver_.used(); }
  UInt prepareWindow() { return driver_.used().prepareWindow(); }

  // Installs the driver (null: the null display again); the caller keeps it alive while it is
  // installed. Install before the display is created.
  void use(DisplayDriver *driver) { driver_.use(driver); }

  // Whether the device is the null reference device (no GPU: textures live in memory). What
  // the device can do with images is the ImageDisplay part.
  Bool nullReference = false;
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
  // rectangle; it covers the whole target until a view is set) and the copy last applied to the
  // device, which the view frustum is built from.
  RenderViewport view{.full = true, .fov = {1.3089969f, 1.3089969f}}, viewApplied = view;
  // Derived by viewApply: the given field-of-view value (x in modes 1 and 4, else y), the view's
  // rectangle in screen units, its centre and its two halves (stereo eyes), and the tangent of
  // half the field of view per screen unit (the orthographic size per unit in orthographic views).
  Flt viewFovValue = 1.3089969f;
  Rect viewRectScreen{{-1, -1}, {1, 1}}, viewEyeRect[2] = {{{-1, -1}, {0, 1}}, {{0, -1}, {1, 1}}};
  Vec2 viewCenter{0, 0}, projScale{1, 1};
  // The view operations; each applies the view again when something changed (floats within
  // 0.000035 count as unchanged). setView takes the rectangle in screen units (converted to
  // pixels) or pixels; viewRect null means the whole client; viewFov sets both axes with the
  // mode, viewFovXY both axes in mode 2.
  void setView(const Rect &screen_rect, Flt from, Flt range, const Vec2 *fov = nullptr, Int fov_mode = FOV_Y);
  void setView(const RectI &rect, Flt from, Flt range, const Vec2 *fov = nullptr, Int fov_mode = FOV_Y);
  void viewRect(const Rect &screen_rect);
  void viewFrom(Flt from);
  void viewRange(Flt range);
  void viewFov(Flt fov, Int fov_mode = FOV_Y);
  void viewFovXY(const Vec2 &fov);
  Flt viewFromActual() const;  // 0 in orthographic views, else the near distance
  // Whether the view's aspect ignores pixelAspect.
  Bool squarePixels() const { return squarePixels_; }
  void squarePixels(Bool on);
  // With a device: viewApplied = view, the device viewport, "Viewport", the projection and the
  // view frustum from it; then the derived values above, "Coords" and the level-of-detail factors.
  void viewApply();
  // The applied view's shader values for one stereo eye (0 or 1), or for the whole view (any
  // other value; what viewApply writes). An eye draws its half: "Viewport" describes that half
  // with the eye's projection offset (ProjMatrixEyeOffset), and "Coords" maps display
  // coordinates about the eye's centre into the half, zoomed by 1 / stereoFovScale and moved by
  // that offset.
  void viewEyeWrite(Int eye);
  // The pixels of eye (0 left, 1 right) in the applied view's rectangle: its half, split at the
  // view's centre.
  RectI viewEyePixels(Int eye) const;
  // Stereo rendering: two eyes, each drawing half the width. A change makes the view and the
  // applied view derive their fields of view again where they cover the whole target; with a
  // device the applied view's "Viewport", projection and frustum are written again (stereoRaw:
  // only when apply is set; it returns whether the setting changed). stereo also tells the
  // display's users (DisplayUsers.h: the mouse cursor is applied again).
  Bool stereo() const { return stereo_; }
  void stereo(Bool on);
  Bool stereoRaw(Bool on, Bool apply);
  Int eyeCount() const { return stereo_ ? 2 : 1; }

  // Level of detail: the factors a, b, c (each at least 0; defaults 1, 2, 2) give the squares
  // a², (c a)², (a b)², (c a b)², times (tan(fov / 2) x 1.3032254)² (orthographic: (fov x 1.4)²)
  // of the view's field of view; lodCurrent is the one of the mirror flag (+1) and the shadow-
  // map pass (+2) of the renderer.
  void lodFactors(Flt a, Flt b, Flt c);
  void lodFactor(Flt a) { lodFactors(a, lodB_, lodC_); }
  void lodFactorB(Flt b) { lodFactors(lodA_, b, lodC_); }
  void lodFactorC(Flt c) { lodFactors(lodA_, lodB_, c); }
  Flt lodFactor() const { return lodA_; }
  Flt lodFactorB() const { return lodB_; }
  Flt lodFactorC() const { return lodC_; }
  void lodUpdate();
  void lodSelect();
  Flt lodFactorsCurrent[4] = {1, 4, 4, 16};

  // The screen fade: setFade(t, now) starts one of t seconds (t not above 0 stops it), copying
  // the main colour target at once (now) or at the next fadeDraw; fadeUpdate advances it by the
  // frame time and ends it at 1; fadeDraw draws the copy at 1 - progress, then takes a pending
  // copy. The copy is a render target of its own (no target pool yet). Takes the display lock.
  void fadeClear();
  Bool fading() const { return fadeImage.hw() || fadePending; }
  ImageRT fadeImage;
  Bool fadePending = false;
  Flt fadeDuration = 0, fadeProgress = 0;

  // Clears over the current viewport of the targets bound now, whatever the render states
  // (through the image device; nothing without one or without bound targets): clearCol the
  // colour targets; clear the colour, the depth to 1 and the stencil to 0 when the bound depth
  // target has them; clearDepth the depth; clearDepthStencil the depth and the stencil (when
  // its type has stencil bits); clearStencil the stencil. clearColFloat clears the colour
  // targets to values as they are (beyond 0..1 for float targets): false, nothing done, when
  // the device cannot.
  void clearCol(const Color &color);
  Bool clearColFloat(const Vec4 &color);
  void clear(const Color &color);
  void clearDepth();
  void clearDepthStencil(Byte stencil);
  void clearStencil(Byte stencil);

  // Colour palettes, slot 0 ("Gfx/Fx/color palette.gfx" of the data folder from create, empty
  // when the file is missing) and slot 1: each keeps its image's cache reference and a software
  // R8G8B8A8 copy of one level (paletteImage; empty for null or when the copy fails). del
  // releases both.
  const ImagePtr &colorPalette() const { return palette_[0]; }
  const ImagePtr &colorPalette1() const { return palette_[1]; }
  void colorPalette(const ImagePtr &image) { colorPaletteSet(0, image); }
  void colorPalette1(const ImagePtr &image) { colorPaletteSet(1, image); }
  const Image &paletteImage(Int slot) const { return paletteCopy_[slot]; }
  // Wind bending, once a frame: bendTime advances by the frame's time and "BendFactor" becomes
  // (t 1.6 + 0.1, t 1.2 + 0.5, t 1.4 + 0.7, t 1.1 + 1.1) of it.
  void bendFactorUpdate();
  Flt bendTime = 0;

 private:
  Installed<DisplayDriver> driver_;
  Bool created_ = false;
  friend struct DisplayDriver;
  Bool fadeCapture(const VecI2 &size);
  Flt scale_ = 1, aspectRatio_ = 0;
  Int aspectMode_ = 0;
  Bool squarePixels_ = false, stereo_ = false;
  ImagePtr palette_[2];
  Image paletteCopy_[2];
  void colorPaletteSet(Int slot, const ImagePtr &image);
  // The factor the view's aspect is corrected by: 1 with square pixels, else pixelAspect.
  Flt viewPixelAspect() const { return squarePixels_ ? 1 : pixelAspect; }
  // "Viewport", the projection and the view frustum from viewApplied.
  void viewAppliedWrite();
  // "Viewport" of v with a stereo eye's projection offset (0: none), and the applied view's
  // "Coords" for eye (0 or 1; any other value: the whole view).
  void viewportWrite(const RenderViewport &v, Flt eye_offset);
  void coordsWrite(Int eye);
  Flt lodA_ = 1, lodB_ = 2, lodC_ = 2, lodSquares_[4] = {1, 4, 4, 16};
  Flt desktopAspect() const;
  Flt aspectWanted() const;
  Vec2 unitsPerPixel() const;
  Vec2 pixelsPerUnitNow() const;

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

// The size of the desktop (0 when unknown).
Int DesktopWidth();
Int DesktopHeight();
// The screen size of an aspect mode for the aspect r: mode 0 (r, 1), mode 1 (1, 1 / r), mode 2
// (r, 1) for r of 1 or more, else (1, 1 / r).
Vec2 AspectSize(Int mode, Flt r);

// A worker thread's span of work on the device's resources (creating, locking and writing images
// and buffers): ThreadBeginGpuUse before it, ThreadEndGpuUse after it; every engine thread also
// ends its span as it ends (Thread.h). Begin asks the installed driver for a context of the
// calling thread's own (DisplayDriver::threadBeginGpuUse; the GL device lends one that shares
// its objects, so the thread's textures upload there and then); without one the span changes
// nothing and the thread's uploads wait for the main thread as on any other thread. A second
// begin inside a span, and an end outside one, do nothing. Any thread; the driver must stay
// installed until the span ends.
void ThreadBeginGpuUse();
void ThreadEndGpuUse();
}  // namespace XN
