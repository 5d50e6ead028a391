#pragma once
// The renderer as the application's frame reaches it: its per-frame state step before the
// state's update (the stage timing's averages), the frame's output targets around the state's
// draw (the main colour and depth bound, the frame slots released after it), its end-of-frame
// step, and the counters the frame keeps while time measurement is on. Tests install their own
// RendererCalls to watch these steps.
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
// The frame: operator() draws one 3-D frame by calling the application's render callback once
// per render mode (and per eye with stereo rendering, eye 1 first), with the geometry and
// lighting stages between the passes, in one of three pipelines (RENDER_PATH). The subsystems
// drawn inside the frame that come later (lights, shadows, sky, water, world) are reached
// through RendererParts (RendererParts.h). Stages whose techniques the main shader lacks are
// skipped (edge detection, outlines, the anti-aliasing methods). Every stage that ends the
// frame early still runs the frame's end (mode 0, cull table reset, every frame slot released).
//
// Least forms until the display's settings exist: the shadow-map sizes and shadow mode read by
// the shadow targets are fields here.
//
// The class is declared here, where the display, mesh drawing and the GL layer reach it; what
// draws with shaders and meshes (the frame, its stages and targets, creation, captures and
// screen shots) is defined in renderer/, above both.
//
// Main thread only; the frame runs under the display lock.
#include "base/Installed.h"
#include "base/Types.h"
#include "geometry/Rect.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/RenderStates.h"
#include "graphics/RendererDraw.h"
#include "image/ImagePtr.h"
#include "image/ImageRT.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "memory/Memx.h"

namespace XN {
class Str;
struct Plane;
struct RendererCalls {
  virtual ~RendererCalls() = default;
  // The per-frame state step, before the state's update.
  virtual void update();
  // Chooses the frame's output targets for the state's draw. Without stereo: the display's main
  // colour and depth, bound. With stereo: a pooled one-sample colour target of the display's
  // requested resolution (the client's when none was requested) and a depth target of its size,
  // kept in output and made the main references; bindTargets binds them.
  virtual void setTargets(Bool stereo);
  virtual void bindTargets();
  // With stereo, after the state's draw: the renderer's stereo output (RendererClass).
  virtual void stereoOutput();
  // The end-of-frame step after the GUI overlay and the cursor.
  virtual void endFrame() {}
  // Lets go of the frame's targets; a stereo frame's own pair is given back to the pool and the
  // main colour and depth are bound again.
  virtual void releaseTargets();
};

// The intermediate buffer a frame shows instead of its final image; the frame stops right after
// showing it. Each is shown only where it exists (RendererOutput.cpp).
enum SHOW_BUFFER : Int {
  SHOW_NONE,
  SHOW_POSITION,      // positions rebuilt from the linear depth
  SHOW_COLOR,         // the colour buffer before lighting (deferred)
  SHOW_NORMAL,
  SHOW_VELOCITY,
  SHOW_LIGHT,         // the light buffer plus the ambient colour
  SHOW_LIGHT_AO,      // the light buffer plus the ambient colour weighted by ambient occlusion
  SHOW_AO,            // the ambient-occlusion buffer
  SHOW_LIT_COLOR,     // the colour buffer after lighting
  SHOW_REFLECTION,    // the water reflection
  SHOW_WATER_COLOR,   // the deferred water's colour, normal and light buffers
  SHOW_WATER_NORMAL,
  SHOW_WATER_LIGHT,
};
enum RENDER_MODE : Int {
  RM_NONE, RM_EARLY_Z, RM_SOLID, RM_SOLID_M, RM_AMBIENT, RM_OVERLAY, RM_OUTLINE, RM_BEHIND, RM_FUR, RM_BLEND,
  RM_SHADOW, RM_STENCIL_SHADOW, RM_CLOUD, RM_WATER, RM_PALETTE, RM_PALETTE1, RM_PREPARE
};
// The self-drawing object lists (DrawListObjects) the stages walk.
enum RENDER_OBJECT_LIST : Int { ROL_OVERLAY, ROL_BEHIND, ROL_PALETTE, ROL_PALETTE1 };
// The stages whose time the frame measures while timing is on.
enum RENDER_STAGE : Int {
  RS_REFLECTION, RS_PREPARE, RS_SOLID, RS_OVERLAY, RS_WATER, RS_LIGHTS, RS_SKY, RS_BLEND, RS_PALETTE, RS_BEHIND,
  RS_SUN_RAYS, RS_VOLUMETRIC, RS_UNDERWATER, RS_POST_PROCESS, RS_NUM
};

class RendererClass : public Installed<RendererCalls>, public RendererDraw {
 public:
  // ---- The frame ----
  using Callback = void (*)();
  // Draws one frame with render (null: a frame of no objects).
  RendererClass &operator()(Callback render);
  // A frame whose result stays in the colour slot (resolved to one sample) instead of reaching
  // the destination; the reference is handed over.
  ImageRTPtr get(Callback render);
  Int modeGet() const { return mode; }
  // Sets the render mode and what depends on it: the palette flag, the technique slot, the
  // cull table (re-applied), the level-of-detail factor and MaterialClear.
  void setMode(RENDER_MODE mode);
  // Requests a pipeline (clamped to the three paths); deferred turns multi-sampling off on
  // shader models without per-sample reads.
  void type(RENDER_PATH type);
  RENDER_PATH typeUsed() const { return phase; }
  // Asks for a water reflection this frame; a later request wins only with a higher priority.
  void requestReflection(const Plane &plane, Int priority, Bool keep_shadows, Int resolution_shift);
  void requestGlow() { glow = true; }
  // Which intermediate buffer the frame shows instead of the final image.
  SHOW_BUFFER showBufferGet() const { return showBuffer; }
  void timing(Bool on);
  Bool timing() const { return timing_; }
  void vertexFog(Flt start, Flt end) { vertexFogStart = start, vertexFogEnd = end; }
  // Frame values from the view range: "ShdRangeMulAdd" for a shadow range and fade fraction,
  // "VertexFogMulAdd" for the vertex-fog fractions.
  static Vec2 ShadowRangeMulAdd(Flt view_range, Flt shadow_range, Flt fade);
  static Vec2 VertexFogMulAdd(Flt view_range, Flt start, Flt end);
  // The density byte a reflection renders at: ((density + 1) >> shift) - 1, at least 0.
  static Byte ReflectionDensity(Byte density, Int shift);
  // Rebuilds the depth of the bound depth-stencil from the linear depth when prepare asked for it.
  void restoreDepth();
  // The effect queries, each false when the post process is skipped (combine into the colour):
  // ambient occlusion (its mode on, an ambient colour above 0.01, not shader model 2.0, a linear
  // depth); with the main shader loaded, eye adaptation (asked, the luminance targets there),
  // bloom (glowAllow and settings that are not neutral, or the frame's glow), motion blur (its
  // mode on, a perspective view, a linear depth), depth of field (its mode on, a power above
  // 0.0002, a linear depth); anti-aliasing for a colour of that many samples (below 2): the
  // display's mode (1 FXAA, 2 MLAA, 3 SMAA; any other value 0) when its techniques and lookup
  // images are there, else 0. postProcessSkippedNow: whether the scene goes straight into the
  // destination with combine.
  Bool hasAmbientOcclusion() const;
  Bool hasBloom() const;
  Bool hasDepthOfField() const;
  Bool hasMotionBlur() const;
  Int hasAntiAliasing(Int samples) const;
  Bool hasEyeAdaptation() const;
  Bool postProcessSkippedNow() const;
  // The screen-space effect passes (renderer/Renderer<pass>.cpp), each loading its effect shader
  // set on first use and drawing src into dst over dst's whole viewport with the blend mode
  // ALPHA_NONE; every pooled target it takes is free again when it returns. dither picks the
  // dithered final technique when src (or its bloom) is high precision and dst is not.
  // eyeAdapt: src scaled by the luminance adapted over the frames (the luminance pair flips once
  // per call); nothing without the luminance targets.
  void eyeAdapt(ImageRT *src, Image *dst);
  // bloom: src plus its bright parts (and its glow, from alpha) blurred at half or quarter size.
  void bloom(Image *src, Image *dst, Bool dither);
  // motionBlur: src blurred along the screen motion of the camera (and of the objects, with a
  // velocity buffer, which it releases); a copy without a linear depth.
  void motionBlur(ImageRT *src, Image *dst, Bool dither);
  // depthOfField: src blurred by the distance from the focus (linear depth); a copy without it.
  void depthOfField(Image *src, Image *dst, Bool dither);
  // resolve: a multi-sampled colour buffer replaced by a one-sample copy, of a type with alpha
  // only when keep_alpha and the colour has alpha, high precision only when keep_precision and
  // the colour has it. resolveToDestination: resolve (true, true), then, without stereo
  // rendering, a colour narrower than the destination scaled up into a target of the
  // destination's size; for passes that draw at the destination's resolution.
  void resolve(Bool keep_alpha, Bool keep_precision);
  void resolveToDestination();
  // The scene composed over the destination (combine), which becomes the colour buffer: per
  // sample at the marked edges ("CombineMS") for a multi-sampled depth-stencil, through a
  // pooled target merged afterwards (ALPHA_MERGE) for a narrower colour, with the coverage
  // reduced first ("CombineSSAlpha", "CombineSS") for a super-sampled one, else "Combine".
  void combineResult();
  // Edge anti-aliasing of the colour buffer by hasAntiAliasing: FXAA in one pass; MLAA and SMAA
  // find the edges, mark them in the stencil (64) and blend only the marked pixels. The result
  // becomes the colour buffer.
  void antiAlias();
  // The frame's post process: the effect passes in turn (PostChain.h), each from the colour
  // buffer into a pooled target, the last straight into the destination; the composition with
  // combine; then the result into the destination (copied, up-scaled, dithered or drawn) unless
  // the frame keeps it (get, stereo rendering). The colour slot is empty afterwards but for get.
  void postProcess();
  // ambientOcclusionPass: fills the AO slot (type "ONE") from the linear depth (and the normals),
  // per eye; the slot stays taken until the blend stage.
  void ambientOcclusionPass();
  // Creation with the display (after the main shader): the shared early-Z and shadow
  // techniques (earlyZTech, shadowTech, defaultShadowTech: the default choice for parts without
  // material, taken only while the main shader is loaded), the user material enumerations and
  // the volume meshes (VolumeMeshes.h). del releases what a frame or get left (the frame slots,
  // the lists and get's colour), deletes the volume meshes and forgets the techniques.
  void create();
  void del();
  // Per-second step of the stage timing (from the renderer's update).
  void timingUpdate();

  // Frame control.
  SHOW_BUFFER showBuffer = SHOW_NONE;
  Bool combine = false, wire = false, depthAfterBlend = true;
  Color clearColor{0, 0, 0, 0};  // alpha unused: the frame clears with alpha 0
  ImageRT *target = nullptr;     // the destination (null: an active VR interface's image, else the main colour)
  Bool paletteMode = false, getMode = false, volumetricRequested = false, blendNeedsLight = false, depthRebuild = false;
  CULL_MODE cullTable[2] = {CULL_NONE, CULL_CCW};  // for culling off and on
  Int eye = 0;
  Byte outlineEyes = 0;
  // Reflection request.
  Bool reflectionRequested = false, reflectionKeepShadows = false;
  // Set by the water's drawing when it drew a surface this frame (its depth written): the direct
  // water stage then rebuilds the linear depth.
  Bool waterDrawn = false;
  Int reflectionPriority = 0, reflectionShift = 0;
  Vec reflectionPos{0, 0, 0}, reflectionNrm{0, 1, 0};
  // Fog and shadow values of the frame.
  Flt shadowRange = 0, vertexFogStart = 0.8f, vertexFogEnd = 0.97f;
  Vec vertexFogColor{0.4f, 0.48f, 0.64f};
  Int blendShadowMask = 0;
  // The lookup images of MLAA and SMAA, loaded at create (not at shader model 2.0); each empty
  // when its file is missing or not of the size and type the techniques read.
  ImagePtr mlaaArea, smaaArea, smaaSearch;
  // An optional image the light combine reads as "Det1".
  const Image *colLightImage = nullptr;
  Callback callback = nullptr;
  // The scene of the current mode: the world's visible areas (RendererParts' worldDraw), then
  // the callback.
  void drawScene();
  // Stage timing: per-stage sums since the last average, and the averages (seconds per frame).
  Int timingFrames = 0;
  Dbl timingStart = 0;
  Flt stageTime[RS_NUM] = {}, stageAverage[RS_NUM] = {};

  // Time measurement: the frame waits for the device before and after drawing, and counts.
  Bool measure = false;
  Int measuredFrames = 0;  // frames drawn while measuring
  Dbl gpuWait = 0;         // seconds spent presenting and waiting for the device while measuring
  // Pass state in least form until the pipeline comes: the render mode being drawn (RM_NONE
  // until the pipeline draws by modes), which the material set operations also read, and the
  // frame's glow flag (set when a glowing material is set, cleared by the renderer).
  RENDER_MODE mode = RM_NONE;
  Bool glow = false;
  // Whether the view being drawn is the mirrored one of a water reflection.
  Bool mirror = false;
  // Whether decals are drawn (game/Decal.h); those of the palette stages (paletteMode) take
  // their palette techniques.
  Bool decals = true;

  void update() { used().update(); }
  void setTargets(Bool stereo) { used().setTargets(stereo); }
  void bindTargets() { used().bindTargets(); }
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
  // A stereo frame's own colour and depth targets (empty otherwise), taken by setTargets for the
  // frame's draw: the frame and the screen effects go back to them where they would go back to
  // the main colour and depth. outputColor and outputDepth name the targets meant.
  ImageRTPtr output[2];
  ImageRT *outputColor() { return output[0] ? output[0].data() : &mainColor; }
  ImageRT *outputDepth() { return output[1] ? output[1].data() : &mainDepth; }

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
  // shadowMap); with no shadow map in the end, shadowMode and shadowMapSizeActual become 0 and
  // the display's shadow mode reads 0 (D.shadowTargetsMissing) until the targets exist or rtDel.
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
  // Copies the colour target bound now, with the immediate drawing still queued (VtxInd::end),
  // into a pooled RGBA target of the display resolution (stretched when the sizes differ; the
  // bound targets stay bound) and hands over the reference; empty when no colour target is bound.
  ImageRTPtr captureScreen();

  // Called by a mesh drawn in the outline mode with its outline colour: "Highlight" = c (kept in
  // outlineColor); in the outline stage the first call of the frame takes the outline target
  // (cleared, bound with the depth-stencil) and the first call for an eye runs its set-up.
  void setOutline(const Color &c);

  // The light of the forward pipeline's first pass (drawn with the solid geometry): an index
  // into the light list, -1 for none.
  Int forwardFirstLight() const;
  // Releases the frame's buffers (the colour only without stereo rendering) and empties the
  // light list and the draw lists.
  void cleanup();
  // With stereo rendering, after the state's draw: the frame's colour (or a new target) gets the
  // current main colour (what the state drew over the frame) drawn into each eye's half, then
  // goes to the main colour through the VR front-end's distortion output; the colour slot is
  // released and the main colour and depth stay bound.
  void stereoOutput();
  // The eye loops' steps. eyeSetup: eye = the eye; in stereo its half as viewport, the
  // projection and the view's "Viewport" and "Coords" moved by its ProjMatrixEyeOffset
  // (graphics/VR.h), and its camera (EyeMatrix, without a frustum update). eyeEnd: in stereo,
  // after the last eye, the whole view's viewport, projection, values and the head's camera
  // (CenterCameraMatrix) again. Object matrices set before eyeSetup stay in the head's view.
  void eyeSetup(Int eye);
  void eyeEnd();

 private:
  Bool timing_ = false;
  ImageRTPtr getResult_;  // the colour get hands over
  // Runs stage (a member function); with timing on, adds its time (the device waited for before
  // and after) to the stage's sum.
  void timed(RENDER_STAGE stage, void (RendererClass::*step)());
  // The frame's steps and stages (renderer/RendererFrame.cpp, RendererGeometry.cpp,
  // RendererLighting.cpp, RendererOutput.cpp). Each stage that calls the callback runs it once
  // per eye.
  void frameEnd();
  // Per eye (eye 1 first): the eye set-up, list (with clear on the last eye) before the callback
  // when list_first, else after it; then the whole view again.
  void callbackPerEye(void (*list)(Bool clear), Bool list_first);
  // The reflection stage (renderer/RendererReflection.cpp): with a request, prepare, solid, lights and
  // sky from the camera mirrored in the plane, at the lowered density, with the water's
  // reflection pipeline; the result stays in the reflection slot.
  void reflect();
  void prepare();
  void solid();
  void depthFinish();
  void linearize(ImageRT &target, ImageRT &source, Bool allow_binding);
  // The edge stages (renderer/RendererEdges.cpp): "Color[0]".x = the sample count of the multi-sampled
  // passes; tech marks the pixels it keeps with stencil 64 in the bound depth-stencil; tech
  // draws from source with the depth written unconditionally; the depth finish's multi-sample
  // edge marks; edge detection; the outline stage and its apply step.
  void sampleCountParam(Int samples);
  void edgeMark(ShaderTech *tech);
  void depthAlways(ShaderTech &tech, const Image *source);
  void edgeMarks();
  void edgeDetection();
  Bool outlineTechniques() const;
  void outlines();
  void outlineApply();
  void overlay();
  void lights();
  void blend();
  void palette(Int slot);
  void palettes();
  void behind();
  // The steps of the subsystems behind RendererParts that the frame times.
  void waterSeparate();
  void waterDirect();
  void sky();
  void sunRays();
  void volumetricLights();
  // The underwater stage (renderer/RendererUnderwater.cpp): the finished colour seen from under the
  // water the camera is in.
  void underwater();
  Bool show(const ImageRTPtr &slot);
  Bool showEarly();
  Bool showLit();
  // showBuffer's water buffers (colour, normal, light) when the frame drew them, shown instead.
  Bool showWater();
};
extern RendererClass Renderer;
// When the renderer's luminance targets exist: both filled with value (at least 0; NaN gives 0)
// in every channel (Image::clearHw, the bound targets kept). Under the display lock.
void ClearRenderTargetPool(Flt value);
}  // namespace XN
