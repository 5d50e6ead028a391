// Particles::draw: one camera-facing quad per living particle, written straight into the
// immediate stream (four corners of one point each, which the particle techniques expand), with
// wobble, colour over life, the opacity curve, spin and image frames; and the palette
// fall-back, which mixes a palette system's colour from the renderer's palette image when it is
// drawn in the blend stage.
#include <cmath>

#include "animation/Particles.h"
#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "renderer/ParticleTechniques.h"
#include "renderer/ParticleVertex.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "math/ColorArithmetic.h"
#include "math/Constants.h"
#include "math/Random.h"
#include "math/Rounding.h"
#include "services/Time.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
// The colour of row-weighted palette rows at column q: each channel of c weights one row (red
// row 0, green 1, blue 2, alpha 3); false when every weight is 0.
Bool ParticlePaletteMix(const Image &palette, Int q, const Color &c, Color &out) {
  const Byte weights[4] = {c.r, c.g, c.b, c.a};
  Flt sum[3] = {}, total = 0;
  for (Int row = 0; row < 4; row++)
    if (Flt w = weights[row]) {
      Color p = palette.color(q, row);
      sum[0] += p.r * w, sum[1] += p.g * w, sum[2] += p.b * w;
      total += w;
    }
  if (total <= 0) return false;
  out = Color(Byte(RoundInt(sum[0] / total)), Byte(RoundInt(sum[1] / total)), Byte(RoundInt(sum[2] / total)), 255);
  return true;
}
}  // namespace

Int Particles::renderMode() const { return D.colorPaletteAllow ? render_mode_ : PARTICLE_STAGE_BLEND; }

void Particles::draw(Flt opacity) const {
  if (!source_kind || !image) return;
  const Int stage = renderMode();
  if (Renderer.modeGet() != stage) return;
  const Flt a = opacity * fade;
  if (!(a > 0)) return;

  const Bool soft = ParticlesSoftNow(), offset = !soft && camera_offset > 0, wobble = wobble_range > 2e-4f;
  const Bool palette_stage = stage != PARTICLE_STAGE_BLEND;
  const Flt phase = wobble_speed * Flt(Time.frameTime.load()), phase2 = phase * 0.7f;
  const Flt radius_factor = radius_scale + radius_scale_time * emitter_time;
  Random wobbles;  // the same numbers every frame while the particles keep their order

  // A palette system drawn in the blend stage mixes its colours from the renderer's palette.
  const Image *fallback = nullptr;
  Int e = 0;
  if (render_mode_ != PARTICLE_STAGE_BLEND && !palette_stage) {
    fallback = &D.paletteImage(palette_index_);
    if (fallback->size().y < 4) return;
    e = fallback->size().x - 1;
  }
  const Bool framed = frames_x > 1 || frames_y > 1;
  const Bool palette_colors = palette_image && palette_image->lockRead();
  const Int palette_w = palette_colors ? palette_image->size().x : 0;
  Bool bound = false;

  for (Int i = particles.elms() - 1; i >= 0; i--) {
    const Particle &p = particles[i];
    if (p.life <= ParticleDeadLife) continue;
    const Flt s = p.time / p.life, r = p.radius * radius_factor;
    Vec pos = p.pos;
    if (wobble) {
      Flt w1 = wobbles.flt(PI2);
      Vec d1 = wobbles.point(Ball(wobble_range, Vec(0, 0, 0)), false);
      Flt w2 = wobbles.flt(PI2);
      Vec d2 = wobbles.point(Ball(wobble_range, Vec(0, 0, 0)), false);
      pos += d1 * std::sin(w1 + phase2) + d2 * std::sin(w2 + phase);
    }
    Color c = color;
    if (palette_colors) c = ColorMul(c, palette_image->color(RoundInt((palette_w - 1) * s), p.palette_row));
    if (fallback && !ParticlePaletteMix(*fallback, e - RoundInt(e * s), c, c)) continue;
    if (!bound) {
      bound = true;
      ParticleTechBind(palette_stage, soft, motion_variant, glow, framed, frames_x, frames_y, *image);
    }
    if (offset) pos -= CameraMatrix.z * (camera_offset * r);
    const Flt k = particleOpacity(p) * a;
    const Color vc = palette_stage ? ColorMul(c, k) : ColorAlpha(c, k);
    const Flt frame = frame_speed > 0 ? frame_speed * p.time : Flt(p.frame);
    ParticleQuadWrite(framed, pos, p.vel, p.spin * p.time, r, vc, frame);
  }
  if (palette_colors) palette_image->unlockRead();
  if (bound) VtxInd::end();
}
}  // namespace XN
