/*
 * Builds the four vertices of a particle quad and sets the render state they are drawn with. For
 * the immediate stream, ParticleTechBind comes first and ParticleQuadWrite then adds one quad per
 * call; both need the same framed value, because it picks the vertex type and so the size of each
 * vertex written. A caller with its own vertex buffer uses ParticleCorners and ParticleStateSet
 * directly.
 */
#include "renderer/ParticleVertex.h"

#include <cmath>

#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "renderer/ParticleTechniques.h"
#include "graphics/Renderer.h"
#include "graphics/RenderStates.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "math/Constants.h"
#include "math/HalfVec.h"
#include "math/Rounding.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
constexpr VecB4 ParticleCornerCodes[4] = {VecB4(0, 255, 0, 0), VecB4(255, 255, 0, 0), VecB4(255, 0, 0, 0), VecB4(0, 0, 0, 0)};
}  // namespace

Flt ParticleAngle(Flt angle) {
  // The wrap is done in double, but narrowing a value just under a full turn can round it up to
  // PI2 itself; the test below turns that into 0, and NaN as well.
  Flt a = Flt(Frac(Dbl(angle) / PID2) * PID2);
  return a < PI2 ? a : 0;
}

void ParticleCorners(VtxBilb v[4], const Vec &pos, const Vec &vel, Flt angle, Flt radius, const Color &color) {
  // The angle travels in the fourth component of the velocity.
  const VecH4 motion = HalfVec4(Vec4(vel.x, vel.y, vel.z, ParticleAngle(angle)));
  for (Int i = 0; i < 4; i++) v[i] = VtxBilb{pos, motion, ParticleCornerCodes[i], radius, color};
}

void ParticleCorners(VtxBilbFrame v[4], const Vec &pos, const Vec &vel, Flt angle, Flt radius, const Color &color, Flt frame) {
  VtxBilb plain[4];
  ParticleCorners(plain, pos, vel, angle, radius, color);
  for (Int i = 0; i < 4; i++) {
    // Assigns only the VtxBilb part, so the frame number has to be written separately.
    static_cast<VtxBilb &>(v[i]) = plain[i];
    v[i].frame = frame;
  }
}

void ParticleQuadWrite(Bool framed, const Vec &pos, const Vec &vel, Flt angle, Flt radius, const Color &color, Flt frame) {
  if (framed) {
    if (auto *v = static_cast<VtxBilbFrame *>(VtxInd::addVtx(4))) ParticleCorners(v, pos, vel, angle, radius, color, frame);
  } else {
    if (auto *v = static_cast<VtxBilb *>(VtxInd::addVtx(4))) ParticleCorners(v, pos, vel, angle, radius, color);
  }
}

void ParticleStateSet(Bool palette_stage, Bool soft, Byte glow, const Image &image) {
  if (soft && MainShader.pos) MainShader.pos->image = Renderer.linearDepth.data();
  if (palette_stage) {
    D.alpha(ALPHA_ADD);
  } else {
    D.alpha(ALPHA_BLEND_FACTOR);
    // The glow goes into the factor's alpha; palette stages ignore it and request no glow.
    D.alphaFactor(Color(0, 0, 0, glow));
    if (glow) Renderer.requestGlow();
  }
  SetOneMatrix(Matrix().identity());
  const VecI &size = image.size();
  // An empty image would divide by zero, so the parameter then keeps its former value. A 256 x 128
  // image gives (1/256, 1/128, 256, 128).
  if (MainShader.imgSize && size.x > 0 && size.y > 0) MainShader.imgSize->set(Vec4(1.0f / size.x, 1.0f / size.y, Flt(size.x), Flt(size.y)));
}

void ParticleTechBind(Bool palette_stage, Bool soft, Byte motion_variant, Byte glow, Bool framed, Int frames_x, Int frames_y, const Image &image) {
  const Int technique = ParticleTechIndex(palette_stage, soft, motion_variant, framed, ParticleFrameSetting());
  ParticleStateSet(palette_stage, soft, glow, image);
  VtxInd::shader(ParticleTech(technique));
  VtxInd::setType(framed ? VTX_BILB_FRAME : VTX_BILB, VTX_QUADS);
  VtxInd::depthWrite(false);
  VtxInd::image(&image);
  if (framed && MainShader.particleFrames) MainShader.particleFrames->set(Vec2(Flt(frames_x), Flt(frames_y)));
}
}  // namespace XN
