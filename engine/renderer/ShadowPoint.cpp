// Point and square light shadows: a cube of six views around the light.
#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenRect.h"
#include "renderer/Shadow.h"
#include "renderer/ShadowCube.h"
#include "renderer/ShadowPass.h"
#include "graphics/ShaderParam.h"
#include "math/Constants.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
// The order the faces are drawn in: +z, -z, -x, +x, -y, +y.
constexpr Int PointFaceOrder[6] = {4, 5, 1, 0, 3, 2};
}  // namespace

UInt ShadowPoint(Flt range, const Vec &pos, Bool apply) {
  if (D.shadowMode() == 2) {
    Renderer.directionalLight = false;
    return ShadowStencil(pos * ViewMatrix);
  }
  if (D.shadowMode() != 1 || !Renderer.shadowMap.hw() || !(range > 0)) return 0;
  // Faces that miss the view are skipped; with the light inside the view every face is seen.
  UInt flags = FrustumFull(pos) ? 0u : UInt(SHADOW_VIEW_CULL);
  {
    ShadowPass pass;
    for (Int face : PointFaceOrder) ShadowView(face, ShadowFaceView(face, pos), flags, 0.05f, range, Vec2(PI_2, PI_2), SHADOW_PERSPECTIVE);
  }
  ShadowMatrices &built = ShadowMatricesBuilt;
  built.viewCount = 0;
  for (Int e = 0; e < 2; e++) {
    built.light[e] = ShadowPass::EyeCamera(e);
    built.light[e].pos -= pos;
  }
  Flt r = Flt(Renderer.shadowMap.size().x);
  if (MainShader.shdJitter) MainShader.shdJitter->set(D.shadowJitter ? Vec2(8.192f / r, -4.096f / r) : Vec2(0, 0));
  Rect rect;
  if (!apply || !ToScreenRect(Ball(range, pos), rect)) return SHADOW_MAPS;
  return SHADOW_MAPS | (ShadowPass::Fill(MainShader.shdPnt[0], rect) ? UInt(SHADOW_BUFFER) : 0u);
}
}  // namespace XN
