#pragma once
// The renderer as the application's frame reaches it: its per-frame state step before the
// state's update, the frame's output targets around the state's draw, its end-of-frame step,
// and the counters the frame keeps while time measurement is on. The renderer's pipeline is not
// built yet: until it installs its calls, the steps do nothing and the state draws into
// whatever the display has current.
//
// Render targets: every buffer the renderer draws into is an ImageRT. The renderer keeps the
// permanent ones (the main colour, which wraps the device's back buffer, the main depth, the
// shadow targets and the two 1 x 1 luminance targets) and a pool of the rest, sorted by (width,
// height, format, samples) and handed out through ImageRTPtr (ImageRTPtr.h) by a description:
// size, sample count and a render-target type, which stands for a list of candidate formats per
// sample class; a format the device refuses moves to the end of its list and the creation cache
// remembers what works. The frame slots are the references the frame holds while it draws.
// set binds targets through the image device, each only when it changed; the conversions map
// screen units (D.w, D.h) to pixels of the bound target.
//
// Least forms until the display's settings exist: the shadow-map sizes and shadow mode read by
// the shadow targets are fields here.
//
// Main thread only.
#include "base/Installed.h"
#include "base/Types.h"
#include "geometry/Rect.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/RendererDraw.h"
#include "image/ImageRT.h"
#include "memory/Memx.h"

namespace XN {
class Str;
struct RendererCalls {
  virtual ~RendererCalls() = default;
  // The per-frame state step, before the state's update.
  virtual void update() {}
  // Makes the display's main colour and depth targets the current output for the state's draw.
  virtual void setTargets() {}
  // The end-of-frame step after the GUI overlay and the cursor.
  virtual void endFrame() {}
  // Lets go of the frame's targets.
  virtual void releaseTargets() {}
};

class RendererClass : public Installed<RendererCalls>, public RendererDraw {
 public:
  // Time measurement: the frame waits for the device before and after drawing, and counts.
  Bool measure = false;
  Int measuredFrames = 0;  // frames drawn while measuring
  Dbl gpuWait = 0;         // seconds spent presenting and waiting for the device while measuring
  // Pass state in least form until the pipeline comes: the render mode being drawn (2 the solid
  // stage, 9 the blend stage; 0 until the pipeline draws by modes), which the material set
  // operations also read, and the frame's glow flag (set when a glowing material is set,
  // cleared by the renderer).
  Byte mode = 0;
  Bool glow = false;
  // Whether the view being drawn is the mirrored one of a water reflection (least form until the
  // pipeline draws reflections: always false).
  Bool mirror = false;

  void update() { used().update(); }
  void setTargets() { used().setTargets(); }
  void endFrame() { used().endFrame(); }
  void releaseTargets() { used().releaseTargets(); }

  // Permanent targets: the back buffer's wrapper and the main depth; the shadow map (what the
  // shaders sample: a depth atlas of 2 x 3 maps at shader model 3 and above, else an F32 cube
  // target) and what is bound beside it (a NULL-format colour target of the atlas's size, or the
  // cube's D24X8 depth-stencil); the cloud-shadow target; the two 1 x 1 F32 luminance targets of
  // eye adaptation, used in turn (lumIndex the current one).
  ImageRT mainColor, mainDepth;
  ImageRT shadowMap, shadowTarget, cloudShadow;
  ImageRT lum[2];
  Int lumIndex = 0;
  // Least-form display settings the shadow targets read: the requested sizes, the shadow mode
  // (0 none, 1 shadow maps, 2 stencil shadows; 0 when no shadow map could be made) and the
  // effective shadow-map size.
  Int shadowMapSize = 1024, cloudsShadowMapSize = 80, shadowMapSizeActual = 0;
  Byte shadowMode = 1;

  // The binding record: the colour targets and the depth target bound now (images their owners
  // keep alive while bound) with their device objects, whether the viewport is the whole target,
  // and the bound target's size in pixels.
  Image *curColor[4] = {};
  ImageRT *curDepth = nullptr;
  ImageHw *curHw[5] = {};  // colour 0-3, depth
  Bool viewportFull = true;  // the viewport covers the whole bound target (else the 3-D view's rectangle)
  VecI2 resolution{0, 0};    // pixel size of the bound target

  // The frame slots, filled while a frame draws: the half-size and quarter-size blur pairs, the
  // references to the main colour (the stereo output while it is drawn) and main depth, the
  // frame's colour, depth-stencil, one-sample depth-stencil, normal, velocity, linear depth,
  // light and one-sample light, two shadow buffers, four water buffers (colour, normal, depth,
  // light), volumetric lights, ambient occlusion, the screen-fade capture, two screen-effect
  // targets, reflection, outline, sun-rays mask and the frame's destination.
  ImageRTPtr blurHalf[2], blurQuarter[2], mainColorRef, mainDepthRef, color, depth, depth1s, normal, velocity, linearDepth, light,
      light1s, shadow[2], water[4], volumetric, ambientOcclusion, fade, effect[2], reflection, outline, sunRaysMask, destination;

  // The pool's candidate formats (IMAGE_TYPE, 0 ends a list) per sample class (one sample, more)
  // and render-target type, and its creation cache per sample class and IMAGE_TYPE: 0 not tried,
  // 1 creation failed, 2 creation works. rtCreate sets them afresh.
  Byte rtCandidates[2][RT_NUM][8] = {};
  Byte rtCreated[2][IMAGE_ALL_TYPES] = {};
  // The pool (blocks of 32 entries), sorted by (width, height, type, samples as a byte).
  Memx<ImageRT> &rtPool();
  void rtCandidatesReset();

  // (Re)creates every target (rtDel first; candidate lists and cache reset): with an image
  // device, the main colour wraps the back buffer and the main depth is made at its size and
  // samples (INTZ, RAWZ, DF24 as depth textures, then D24S8, D24X8 as depth-stencil surfaces;
  // none: false); both are bound, then the shadow targets, the luminance targets (both deleted
  // when either fails) and the main shader's shadow map image. True also without a device. It
  // fills D.screenToTargetPixels with screenToPixel (rtDel empties it). Under the display lock.
  Bool rtCreate();
  // Releases the frame slots but the main colour and depth references, the fade capture and the
  // two screen-effect targets.
  void rtRelease();
  // rtRelease, then deletes every pool entry without users. Under the display lock.
  void rtClean();
  // Releases every slot and the back buffer's wrapper, forgets the bound targets, deletes the
  // main depth, shadow and luminance targets and empties the pool; D.screenToTargetPixels becomes null
  // (screen units are pixels again). Under the display lock.
  void rtDel();
  // The shadow targets for the shader model (D.shaderModel) and the sizes above (see
  // shadowMap); with no shadow map in the end, shadowMode and shadowMapSizeActual become 0.
  void shadowTargetsCreate();
  // Wraps the back buffer as the main colour again; releases that wrapper (forgetting target 0
  // when it is bound); whether the main depth is D16.
  Bool mainColorWrap();
  void mainColorRelease();
  Bool mainDepthIs16() const { return mainDepth.type() == IMAGE_D16; }

  // Binds colour targets c0-c3 and depth target ds (any may be null) where they differ from
  // the bound ones. When something changed: resolution becomes the size of c0 (or of ds when c0
  // is null) and the viewport the whole target or, with view, the 3-D view's rectangle in its
  // pixels (the whole target when the view covers it, D.view.full); when nothing changed, view
  // applies the view's rectangle again. Nothing changes when the device cannot bind the set or
  // no device is installed.
  void set(Image *c0, Image *c1, Image *c2, Image *c3, ImageRT *ds, Bool view);
  // Binds face (0-5; any other value counts as 4) of the cube render target cube as colour target
  // 0, the others unbound, with depth target ds; then resolution, the viewport (the whole face)
  // as set does. Nothing when the device cannot bind it.
  void setCubeFace(Image &cube, ImageRT *ds, Int face);
  // A rectangle of screen units (D.w, D.h) as pixels of the bound target: each edge scaled to
  // resolution, biased by -0.0001 and rounded half away from zero; y turns downward.
  RectI screenToPixel(const Rect &screen) const;
  // The same without bias and rounding.
  Rect screenToPixelF(const Rect &screen) const;
  // A size in screen units as pixels of the bound target.
  Vec2 screenToPixelSize(const Vec2 &size) const;
  // Pixels of the bound target as screen units.
  Rect pixelToScreen(const RectI &pixels) const;
  // Saves the main colour to an image file by the name's extension (Image::Export), making the
  // folders of the path: with alpha rebuilt from depth as capture does, else opaque (a format
  // with alpha is converted to R8G8B8 first). False when the capture or the writing fails.
  Bool screenShot(const Str &name, Bool alpha = false);
  // screenShot to the first free name + number + "." + ext (FreeFileName); false when none.
  Bool screenShots(const Str &name, const Str &ext, Bool alpha = false);
  // Reads the main colour target back into image (Image::capture), converts it to w x h (below
  // 1: the captured size), type (0 or less: the captured one), mode and mip_maps. Without alpha,
  // a type with alpha is made opaque first; with alpha, the alpha becomes 255 where the bound
  // depth target (an F32 render target of linear depth) is nearer than 0.999 of the view range
  // and 0 beyond, scaled to the image's size. False when the capture or the conversion fails
  // (the image is then deleted).
  Bool capture(Image &image, Int w, Int h, Int type, Int mode, Int mip_maps, Bool alpha);
};
extern RendererClass Renderer;
// When the renderer's luminance targets exist: both filled with value (at least 0; NaN gives 0)
// in every channel (Image::clearHw, the bound targets kept). Under the display lock.
void ClearRenderTargetPool(Flt value);
}  // namespace XN
