// One shadow view into a face of the shadow cube.
#include "graphics/Camera.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "renderer/Shadow.h"
#include "math/Vec4.h"
#include "mesh/DrawLists.h"
#include "shader/MainShader.h"

namespace XN {
Bool ShadowView(Int tile, const Matrix &view, UInt flags, Flt near, Flt range, const Vec2 &size, Int projection, Int border,
                Flt depth_offset) {
  (void)border;
  (void)depth_offset;
  ImageRT &cube = Renderer.shadowMap;
  if (!cube.hw() || UInt(tile) > 5) return false;
  Renderer.setCubeFace(cube, &Renderer.shadowTarget, tile);
  Int s = cube.size().x;
  RenderViewport v;
  v.set(RectI({0, 0}, {s, s}), {s, s}, near, range, size, projection == SHADOW_ORTHOGRAPHIC ? FOV_ORTHO : FOV_XY);
  D.viewApplied = v;
  D.viewportSet(v.rect);
  ProjMatrix = v.projection();
  SetProjMatrix(nullptr);
  SetCamera(view, true);
  if ((flags & SHADOW_VIEW_CULL) && !Frustum(FrustumFull)) return false;
  // Cleared to twice the range: farther than anything drawn, so nothing there casts. Drawn
  // when the device cannot clear to it.
  const Vec4 far(2 * range, 2 * range, 2 * range, 2 * range);
  if (!D.clearColFloat(far)) {
    D.depth(false);
    D.cull(false);
    ShaderDrawColor(far);
  }
  D.clearDepth();
  D.depthDefaults();
  D.depth(true);
  D.samplerDefault();
  ShadowTechBegin();
  Renderer.drawScene();
  DrawListShadow();
  D.samplerLinearClamp();
  // The clouds' shadow into the same face of the cloud shadow map, over all of it.
  ImageRT &clouds = Renderer.cloudShadow;
  if ((flags & SHADOW_VIEW_CLOUDS) && clouds.hw() && Clouds.volumetric.castsShadow()) {
    Renderer.setCubeFace(clouds, nullptr, tile);
    D.viewportSet(RectI({0, 0}, {clouds.size().x, clouds.size().y}));
    Clouds.volumetric.drawShadow();
    Renderer.setCubeFace(cube, &Renderer.shadowTarget, tile);
    D.viewportSet(v.rect);
  }
  return true;
}
}  // namespace XN
