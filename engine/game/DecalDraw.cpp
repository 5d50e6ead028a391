// Drawing of decals through the main shader's Decal techniques (their choice and the draw).
#include <bit>
#include <cmath>

#include "game/Decal.h"
#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "math/VecGeometry.h"
#include "mesh/Material.h"
#include "renderer/VolumeMeshes.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// "DecalParams": |z| x -5 + 5 is the opacity through the box (full up to 0.8 of the way to a
// face, none at the face); the multiplier and addend are kept to the bit.
const Flt DecalFadeMul = std::bit_cast<Flt>(0xC0A00001u), DecalFadeAdd = std::bit_cast<Flt>(0x40A00001u);

// How far from the camera the near plane reaches (its corners): a camera this near the box may
// cut it, and then the decal is drawn over the whole target.
Flt DecalNearReach() {
  const RenderViewport &v = D.viewApplied;
  return v.from * std::sqrt(1 + v.tanHalf.x * v.tanHalf.x + v.tanHalf.y * v.tanHalf.y);
}
}  // namespace

void Decal::drawAt(const Matrix &m, Flt alpha) const {
  if (!techniques_[0] || !Renderer.decals) return;
  const Ball ball(Vec(m.x + m.y + m.z).length(), m.pos);
  if (!Frustum(ball)) return;
  const Bool inside = Dist(CameraMatrix.pos, ball.pos) <= ball.r + DecalNearReach();
  const Int palette = Renderer.paletteMode ? 1 : 0;
  ShaderTech *tech = techniques_[palette + 2 * inside];
  if (!tech) return;
  SetDrawMatrix(m);
  material_->set();
  MainShader.decalParams->set(Vec(DecalFadeMul, DecalFadeAdd, alpha));
  MainShader.color[0]->set(color);
  if (stencil) D.stencil(2);
  D.alpha(palette ? ALPHA_ADD : ALPHA_BLEND_FACTOR);
  if (inside) {
    tech->draw(material_->color_map.get());
  } else {
    tech->begin();
    // Both sides of the box: culling on the unit box keeps its far faces, which the surfaces
    // inside the box hide. Each pixel's surface point comes from the depth, not from the face;
    // where it lies inside the box the ray's entry face passes the depth test and its exit face
    // does not (the box is convex), so it is drawn once.
    D.cull(false);
    D.depth(true);
    D.depthWrite(false);
    VolumeBox.set();
    VolumeBox.drawRaw();
    RestoreSamplerStates();
  }
  if (stencil) D.stencil(0);
}

void Decal::chooseTechniques() {
  for (ShaderTech *&t : techniques_) t = nullptr;
  if (!material_ || !material_->color_map) return;
  const Bool nrm = material_->normal_map;
  techniques_[0] = MainShader.get(nrm ? "DecalN" : "Decal");
  techniques_[1] = MainShader.get("DecalP");
  techniques_[2] = MainShader.get(nrm ? "DecalFN" : "DecalF");
  techniques_[3] = MainShader.get("DecalFP");
}

void Decal::draw(const Matrix &parent, Flt alpha) const {
  Matrix m;
  matrix.mul(parent, m);
  drawAt(m, alpha);
}

void Decal::draw(Flt alpha) const { drawAt(matrix, alpha); }
}  // namespace XN
