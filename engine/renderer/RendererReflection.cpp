// The renderer's reflection stage: the geometry path run once more from the camera mirrored in
// the requested water plane, into the reflection slot the water reads.
#include <algorithm>

#include "math/Plane.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/RendererParts.h"
#include "graphics/ShaderParam.h"
#include "math/MatrixShaping.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
void ReflectionBackFlip(Flt value) {
  if (MainShader.allowBackFlip) MainShader.allowBackFlip->set(value);
}
}  // namespace

Byte RendererClass::ReflectionDensity(Byte density, Int shift) {
  Int lowered = ((Int(density) + 1) >> std::clamp(shift, 0, 8)) - 1;
  return Byte(std::max(lowered, 0));
}

void RendererClass::reflect() {
  if (!reflectionRequested) return;
  // 1: the reflection's own pipeline; what it does not draw is off: the scene over the
  // destination, stereo, shadows unless kept, and the high-precision buffers (prepare and the
  // light stage read them only when not mirrored); a lower resolution.
  RENDER_PATH phase_saved = phase;
  Bool combine_saved = combine;
  Int shadow_saved = D.shadowMode();
  Byte density_saved = D.density;
  VecI2 render_res_saved = D.renderRes;
  phase = waterReflectionType;
  combine = false;
  Bool stereo_saved = D.stereoRaw(false, true);
  if (!reflectionKeepShadows) D.shadowMode(0);
  Byte density = ReflectionDensity(D.density, reflectionShift);
  if (density != D.density) {
    D.density = density;
    D.renderResUpdate();
  }
  // 2: the mirrored camera, clipped at the plane, and the world's areas it sees in the
  // reflection's own list.
  RendererPartCalls &parts = RendererParts.used();
  Matrix camera = CameraMatrix;
  Plane plane{reflectionPos, reflectionNrm};
  mirror = reflectionPass = true;
  SetCamera(Matrix(camera).mirror(plane), true);
  D.clipPlane(plane);
  ReflectionBackFlip(1);
  parts.visibleAreasSwap();
  parts.visibleAreasUpdate();
  // 3: the geometry and its light, then the sky without astros and clouds.
  prepare();
  solid();
  if (phase == RT_DEFERRED) lights();
  sky();
  // 4: the result kept in the reflection slot, the rest released, the frame's areas back.
  ImageRTPtr result = color;
  cleanup();
  reflection = result;
  parts.visibleAreasSwap();
  // 5.
  phase = phase_saved;
  combine = combine_saved;
  D.shadowMode(shadow_saved);
  D.density = density_saved;
  D.renderRes = render_res_saved;
  if (stereo_saved) D.stereoRaw(true, true);
  ReflectionBackFlip(-1);
  mirror = reflectionPass = false;
  SetCamera(camera, true);
}
}  // namespace XN
