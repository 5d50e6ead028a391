// Cone light shadows: one perspective view along the cone into one face of the cube.
#include <cmath>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "renderer/Light.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenRect.h"
#include "renderer/Shadow.h"
#include "renderer/ShadowCube.h"
#include "renderer/ShadowPass.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"

namespace XN {
// Draws the cone's view into one cube face, then builds the per-eye matrices that look it up. The
// return value tells the caller whether only the maps or also the screen buffer can be used.
UInt ShadowCone(const LightCone &cone, Bool apply) {
  const Pyramid &p = cone.pyramid;
  if (D.shadowMode() == 2) {
    Renderer.directionalLight = false;
    return ShadowStencil(p.pos * ViewMatrix);
  }
  if (D.shadowMode() != 1 || !Renderer.shadowMap.hw() || !(p.h > 0) || !(p.scale > 0)) return 0;
  Matrix view(static_cast<const OrientP &>(p));
  view.x.normalize();
  view.y.normalize();
  view.z.normalize();
  // The scale is the tangent of the half angle, so a scale of 1 gives a field of view of 90
  // degrees.
  Flt fov = 2 * std::atan(p.scale);
  UInt flags = FrustumFull(p.pos) ? 0u : UInt(SHADOW_VIEW_CULL);
  Bool drawn;
  {
    // The inner scope ends the pass here, so the scene's targets and camera are back before Fill
    // runs.
    ShadowPass pass;
    drawn = ShadowView(ShadowConeFace, view, flags, 0.05f, p.h, Vec2(fov, fov), SHADOW_PERSPECTIVE);
  }
  if (!drawn) return 0;
  ShadowMatrices &built = ShadowMatricesBuilt;
  built.viewCount = 1;
  Matrix4 face = ShadowFacePerspective(ShadowConeFace, p.scale);
  for (Int e = 0; e < 2; e++) {
    // Camera space goes to the cone's view first, and the face matrix then turns that into a cube
    // direction.
    ShadowPass::EyeCamera(e).div(view, built.light[e], true);
    built.light[e].mul(face, built.views[e][0]);
  }
  Flt r = Flt(Renderer.shadowMap.size().x);
  if (MainShader.shdJitter) MainShader.shdJitter->set(D.shadowJitter ? Vec2(8.192f / r, -4.096f / r) : Vec2(0, 0));
  Rect rect;
  if (!apply || !ToScreenRect(p, rect)) return SHADOW_MAPS;
  return SHADOW_MAPS | (ShadowPass::Fill(MainShader.shdCone[0], rect) ? UInt(SHADOW_BUFFER) : 0u);
}
}  // namespace XN
