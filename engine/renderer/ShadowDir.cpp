// Directional shadows: cascades fitted to slices of the view frustum, one cube face each.
#include <algorithm>
#include <cmath>

#include "graphics/Camera.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/Shadow.h"
#include "renderer/ShadowCube.h"
#include "renderer/ShadowPass.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
// The bounds in light space (the axes of light) of the view frustum's slice between the view
// depths from and to of the camera cam seen through view; diagonal becomes the longest diagonal
// of the slice.
void SliceBounds(const Matrix3 &light, const Matrix &cam, const RenderViewport &view, Flt from, Flt to, Vec &min, Vec &max,
                 Flt &diagonal) {
  Vec corners[8];
  for (Int i = 0; i < 8; i++) {
    Flt d = i < 4 ? from : to, s = view.orthographic() ? 1 : d;
    Flt x = (i & 1 ? 1 : -1) * view.tanHalf.x * s, y = (i & 2 ? 1 : -1) * view.tanHalf.y * s;
    Vec p = cam.pos + cam.x * x + cam.y * y + cam.z * d;
    corners[i] = Vec(Dot(p, light.x), Dot(p, light.y), Dot(p, light.z));
  }
  min = max = corners[0];
  for (const Vec &c : corners) {
    min = Vec(std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z));
    max = Vec(std::max(max.x, c.x), std::max(max.y, c.y), std::max(max.z, c.z));
  }
  diagonal = std::max(Dist(corners[0], corners[7]), Dist(corners[4], corners[7]));
}

void SetParam(ShaderParam *p, Flt v) {
  if (p) p->set(v);
}
void SetParam(ShaderParam *p, const Vec2 &v) {
  if (p) p->set(v);
}
}  // namespace

UInt ShadowDir(const Vec &dir, Bool apply, Int *cascades) {
  if (cascades) *cascades = 0;
  Vec d = dir;
  if (!d.normalize()) return 0;
  if (D.shadowMode() == 2) {
    Renderer.directionalLight = true;
    Matrix3 rot(ViewMatrix.x, ViewMatrix.y, ViewMatrix.z);
    return ShadowStencil(d * rot);
  }
  if (D.shadowMode() != 1 || !Renderer.shadowMap.hw()) return 0;
  const Int n = ShadowMapCount(), side = Renderer.shadowMap.size().x;
  const RenderViewport view = D.viewApplied;
  const Matrix cam = CenterCameraMatrix;
  const Flt from = view.orthographic() ? 0 : view.from;
  const Flt near = from, far = std::max(Renderer.shadowRange, from + 0.01f);
  const Flt pull_back = 8 * std::max(Renderer.shadowRange, far);
  Matrix3 light;
  light.setDir(d);
  // The clouds' shadow, drawn beside the cascades into the cloud shadow map, which stays bound as
  // "ShdMap1" for the shadow buffer and the light's passes after it (its volumetric pass).
  const Bool clouds = Renderer.cloudShadow.hw() && Clouds.volumetric.castsShadow() && MainShader.shdMap1;
  ShadowMatrices &built = ShadowMatricesBuilt;
  built.viewCount = n;
  {
    ShadowPass pass;
    for (Int f = 0; f < n; f++) {
      Flt start = CascadeSplit(f, n) * (far - near) + near, end = CascadeSplit(f + 1, n) * (far - near) + near;
      SetParam(MainShader.shdStep[f], end);
      Vec min, max;
      Flt diagonal;
      SliceBounds(light, cam, view, start, end, min, max, diagonal);
      if (D.shadowReduceFlicker) {
        Vec2 c((min.x + max.x) / 2, (min.y + max.y) / 2);
        min.x = c.x - diagonal / 2, max.x = c.x + diagonal / 2;
        min.y = c.y - diagonal / 2, max.y = c.y + diagonal / 2;
      }
      // Bounds on whole texels, so that a moving camera does not make the map shimmer.
      Vec2 texel((max.x - min.x) / side, (max.y - min.y) / side);
      texel = Vec2(std::max(texel.x, 1e-6f), std::max(texel.y, 1e-6f));
      min.x = std::floor(min.x / texel.x) * texel.x, max.x = std::ceil(max.x / texel.x) * texel.x;
      min.y = std::floor(min.y / texel.y) * texel.y, max.y = std::ceil(max.y / texel.y) * texel.y;
      Vec2 half((max.x - min.x) / 2, (max.y - min.y) / 2);
      Vec centre = light.x * ((min.x + max.x) / 2) + light.y * ((min.y + max.y) / 2) + light.z * (min.z - pull_back);
      if (f == 0) {
        Flt c = D.shadowJitter ? std::max(half.x, half.y) * 2.5f / side : 0;
        SetParam(MainShader.shdJitterDir, Vec2(c, -c / 2));
      }
      Int face = ShadowCascadeFaces[f];
      Matrix m(light.x, light.y, light.z, centre);
      ShadowView(face, m, clouds ? UInt(SHADOW_VIEW_CLOUDS) : 0u, 0, max.z - min.z + pull_back, half, SHADOW_ORTHOGRAPHIC);
      // Camera space to the cube direction and depth of this cascade; the depth is compared
      // less a texel and a half of slope, so lit surfaces do not shadow themselves.
      Matrix4 face_transform = ShadowFaceTransform(face, half, 3 * std::max(texel.x, texel.y));
      for (Int e = 0; e < 2; e++) {
        Matrix to_light;
        ShadowPass::EyeCamera(e).div(m, to_light, true);
        if (f == 0) built.light[e] = to_light;
        to_light.mul(face_transform, built.views[e][f]);
      }
    }
  }
  if (cascades) *cascades = n;
  const UInt drawn = SHADOW_MAPS | (clouds ? UInt(SHADOW_CLOUDS) : 0u);
  if (clouds) MainShader.shdMap1->image = &Renderer.cloudShadow;
  if (!apply) return drawn;
  return drawn | (ShadowPass::Fill(MainShader.shdDir[n - 1][clouds][0], D.viewRectScreen) ? UInt(SHADOW_BUFFER) : 0u);
}
}  // namespace XN
