/*
 * Creates and frees the renderer's lasting targets: the main colour wrapped around the back
 * buffer, the main depth, the shadow maps and the two 1 x 1 luminance targets. rtCreate starts
 * with rtDel, so calling it again rebuilds them. Shorter-lived targets sit in one shared pool and
 * are reached through references, which are let go before pool entries are removed. The create and
 * delete functions take D.lock and call one another while holding it, so the lock has to be
 * re-entrant.
 */
#include <algorithm>

#include "services/Log.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/ImageDevice.h"
#include "math/IntMath.h"
#include "shader/MainShader.h"
#include "string/Str.h"

namespace XN {
namespace {
// The candidate formats of each render-target type, in the order they are tried.
constexpr Byte DefaultCandidates[RT_NUM][8] = {
    {IMAGE_B8G8R8A8},
    {IMAGE_R10G10B10A2, IMAGE_B8G8R8A8},
    {IMAGE_F16_4, IMAGE_B8G8R8A8},
    {IMAGE_F16_3, IMAGE_F16_4, IMAGE_R10G10B10A2, IMAGE_B8G8R8A8},
    {IMAGE_F32, IMAGE_F16},
    {IMAGE_F16, IMAGE_F32},
    {IMAGE_A8, IMAGE_L8A8, IMAGE_B8G8R8A8},
    {IMAGE_B8G8R8A8},
    {IMAGE_INTZ, IMAGE_RAWZ, IMAGE_DF24, IMAGE_D24S8, IMAGE_D24X8, IMAGE_D32, IMAGE_D16},
};

// One sample, one level, no fallback format.
Bool CreateTarget(Image &image, Int w, Int h, Int type, Int mode, Int samples = 1) {
  return image.createEx(w, h, 1, type, mode, 1, samples, 0);
}

// The first of types that image is created in; false, empty, when none.
Bool CreateFirst(Image &image, Int w, Int h, Int mode, std::initializer_list<Int> types) {
  for (Int type : types)
    if (CreateTarget(image, w, h, type, mode)) return true;
  return false;
}

RectI RendererScreenToPixel(const Rect &screen) { return Renderer.screenToPixel(screen); }
const Image *RendererShadowMap() { return Renderer.shadowMap.hw() ? &Renderer.shadowMap : nullptr; }
}  // namespace

Memx<ImageRT> &RendererClass::rtPool() {
  static Memx<ImageRT> pool(32);
  return pool;
}

void RendererClass::rtCandidatesReset() {
  // Both sample classes start from the same table, copied as one flat run of bytes, so
  // rtCandidates must keep the table's layout; rows shorter than 8 are padded with zeros.
  for (Int sample_class = 0; sample_class < 2; sample_class++)
    std::copy(&DefaultCandidates[0][0], &DefaultCandidates[0][0] + sizeof(DefaultCandidates), &rtCandidates[sample_class][0][0]);
  std::fill(&rtCreated[0][0], &rtCreated[0][0] + sizeof(rtCreated), Byte(0));
}

Bool RendererClass::rtCreate() {
  if (LogFlag) LogLine("RendererClass.rtCreate");
  SyncLocker locker(D.lock);
  // Has to come before the screenToTargetPixels hook and the resolution are set, since rtDel
  // resets both.
  rtDel();
  rtCandidatesReset();
  D.screenToTargetPixels = RendererScreenToPixel;
  resolution = D.renderRes;
  // Without a device this counts as success, though no target is made.
  if (!ImageDeviceUsed()) return true;
  if (!mainColorWrap()) return false;
  // The main depth: a sampleable depth texture where the device has one, else a depth-stencil.
  Int w = mainColor.size().x, h = mainColor.size().y, samples = mainColor.samples();
  // The flag makes both loops pass over the remaining formats after the first success.
  Bool depth = false;
  for (Int type : {IMAGE_INTZ, IMAGE_RAWZ, IMAGE_DF24})
    if (!depth) depth = CreateTarget(mainDepth, w, h, type, IMAGE_MODE_DEPTH_TEXTURE, samples);
  for (Int type : {IMAGE_D24S8, IMAGE_D24X8})
    if (!depth) depth = CreateTarget(mainDepth, w, h, type, IMAGE_MODE_DEPTH_SURFACE, samples);
  if (!depth) {
    mainColor.del();
    return false;
  }
  set(&mainColor, nullptr, nullptr, nullptr, &mainDepth, false);
  shadowTargetsCreate();
  lumIndex = 0;
  // Both or neither: eyeAdapt alternates between the two and returns at once if either is missing,
  // so a failure here does not fail rtCreate.
  if (!CreateTarget(lum[0], 1, 1, IMAGE_F32, IMAGE_RT) || !CreateTarget(lum[1], 1, 1, IMAGE_F32, IMAGE_RT)) {
    lum[0].del();
    lum[1].del();
  }
  MainShader.shadowMapSource = RendererShadowMap;
  MainShader.setShadowMapImage();
  return true;
}

void RendererClass::shadowTargetsCreate() {
  SyncLocker locker(D.lock);
  shadowMap.del();
  shadowTarget.del();
  cloudShadow.del();
  Int max = D.maxTexSize;
  // Tripled as Long so that a large setting cannot overflow, then limited so that three maps fit
  // one texture side: with max 4096, a setting of 2048 gives 6144, cut to 4096, so size is 1365
  // and the atlas 2730 x 4095. A negative setting gives 0.
  Int size = Int(std::clamp(Long(3) * shadowMapSize, Long(0), Long(max)) / 3);
  Int clouds = std::max(cloudsShadowMapSize, 0);
  if (D.shaderModel >= SM_3) {
    // An atlas of 2 x 3 maps, and the colour target without memory that is bound beside it.
    if (CreateFirst(shadowMap, 2 * size, 3 * size, IMAGE_MODE_DEPTH_STENCIL_TEXTURE, {IMAGE_D32, IMAGE_D24X8, IMAGE_D24S8}) &&
        !CreateTarget(shadowTarget, 2 * size, 3 * size, IMAGE_NULL, IMAGE_RT))
      shadowMap.del();
    CreateFirst(cloudShadow, 2 * clouds, 3 * clouds, IMAGE_RT, {IMAGE_A8, IMAGE_B8G8R8A8});
  } else {
    // A cube of distances with a depth-stencil of its size; sizes the device refuses are tried
    // again at the power of two below.
    Int side = std::min(size, max);
    if (!CreateTarget(shadowMap, side, side, IMAGE_F32, IMAGE_MODE_CUBE_RT))
      CreateTarget(shadowMap, Int(FloorPow2(side)), Int(FloorPow2(side)), IMAGE_F32, IMAGE_MODE_CUBE_RT);
    // Sized from the map actually made, which the retry may have left smaller. If this fails the
    // map goes too, so shadowMap.hw() alone tells whether the pair exists.
    if (shadowMap.hw() && !CreateTarget(shadowTarget, shadowMap.size().x, shadowMap.size().y, IMAGE_D24X8, IMAGE_MODE_DEPTH_SURFACE))
      shadowMap.del();
    if (!CreateFirst(cloudShadow, clouds, clouds, IMAGE_MODE_CUBE_RT, {IMAGE_A8, IMAGE_B8G8R8A8}))
      CreateFirst(cloudShadow, Int(FloorPow2(clouds)), Int(FloorPow2(clouds)), IMAGE_MODE_CUBE_RT, {IMAGE_A8, IMAGE_B8G8R8A8});
  }
  // The side of a single map, not of the whole atlas.
  shadowMapSizeActual = shadowMap.hw() ? (D.shaderModel >= SM_3 ? size : shadowMap.size().x) : 0;
  if (!shadowMap.hw()) shadowMode = 0;
  D.shadowTargetsMissing = !shadowMap.hw();
}

void RendererClass::rtRelease() {
  // The output, fade, effect and main references are left out, so rtClean keeps their targets;
  // rtDel clears them itself.
  ImageRTPtr *slots[] = {&blurHalf[0], &blurHalf[1], &blurQuarter[0], &blurQuarter[1], &color,     &depth,     &depth1s,
                         &normal,      &velocity,    &linearDepth,    &light,          &light1s,   &shadow[0], &shadow[1],
                         &water[0],    &water[1],    &water[2],       &water[3],       &volumetric, &ambientOcclusion,
                         &reflection,  &outline,     &sunRaysMask,    &destination};
  for (ImageRTPtr *slot : slots) slot->clear();
}

void RendererClass::rtClean() {
  SyncLocker locker(D.lock);
  rtRelease();
  Memx<ImageRT> &pool = rtPool();
  // Runs from the end so that a removal does not disturb the indices still to be visited.
  for (Int i = pool.elms() - 1; i >= 0; i--)
    if (!pool[i].users) pool.removeValid(i, true);
}

void RendererClass::rtDel() {
  SyncLocker locker(D.lock);
  rtRelease();
  mainColorRef.clear();
  mainDepthRef.clear();
  output[0].clear();
  output[1].clear();
  fade.clear();
  effect[0].clear();
  effect[1].clear();
  mainColorRelease();
  // Plain pointers, which may point at the images deleted below.
  for (Image *&c : curColor) c = nullptr;
  for (ImageHw *&hw : curHw) hw = nullptr;
  curDepth = nullptr;
  mainDepth.del();
  shadowMap.del();
  shadowTarget.del();
  cloudShadow.del();
  D.shadowTargetsMissing = false;
  lum[0].del();
  lum[1].del();
  rtPool().clear();
  D.screenToTargetPixels = nullptr;
  resolution = {0, 0};
  viewportFull = true;
}

Bool RendererClass::mainColorWrap() {
  SyncLocker locker(D.lock);
  return mainColor.createFromBackBuffer();
}

void RendererClass::mainColorRelease() {
  SyncLocker locker(D.lock);
  // Unbound first, so that no current target points at the deleted image.
  if (curColor[0] == &mainColor) curColor[0] = nullptr, curHw[0] = nullptr;
  mainColor.del();
}

void ClearRenderTargetPool(Flt value) {
  if (!Renderer.lum[0].hw()) return;
  // Negative values and NaN become 0.
  Flt x = value > 0 ? value : 0;
  SyncLocker locker(D.lock);
  for (ImageRT &target : Renderer.lum)
    if (target.hw()) target.clearHw(Vec4(x, x, x, x), true);
}
}  // namespace XN
