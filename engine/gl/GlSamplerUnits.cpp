/*
 * Tracks per unit which sampler is bound and which is wanted, in state shared through GlDev. Want
 * records a wish, apply issues the differences, and bind sets both at once.
 */
#include "gl/GlSamplerUnits.h"

#include "gl/GlCalls.h"
#include "gl/GlDevice.h"

namespace XN {
namespace {
constexpr UInt Unknown = GlSamplerUnitState::Unknown;
Bool IsUnit(Int unit) { return unit >= 0 && unit < GlSamplerUnitCount; }
}  // namespace

void GlSamplerUnitWant(Int unit, UInt sampler) {
  if (IsUnit(unit)) GlDev.units.wanted[unit] = sampler;
}

void GlSamplerUnitBind(Int unit, UInt sampler) {
  if (!IsUnit(unit)) return;
  Gl->BindSampler(unit, sampler);
  GlDev.units.held[unit] = GlDev.units.wanted[unit] = sampler;
}

void GlSamplerUnitsApply() {
  for (Int unit = 0; unit < GlSamplerUnitCount; unit++) {
    const UInt wanted = GlDev.units.wanted[unit];
    // A unit without a wish is left alone. After a forget, held is Unknown and differs from every
    // wish, so the unit is bound again.
    if (wanted == Unknown || wanted == GlDev.units.held[unit]) continue;
    Gl->BindSampler(unit, wanted);
    GlDev.units.held[unit] = wanted;
  }
}

void GlSamplerUnitsForget() {
  // Wishes stay, as the next apply restores the units from them.
  for (UInt &held : GlDev.units.held) held = Unknown;
}

void GlSamplerUnitsClear() { GlDev.units.clear(); }

void GlTextureUnitActivate(Int unit) {
  if (unit == GlDev.units.active) return;
  Gl->ActiveTexture(GL_TEXTURE0 + GLenum(unit));
  GlDev.units.active = unit;
}

Int GlTextureUnitActive() { return GlDev.units.active; }
void GlTextureUnitKnown(Int unit) { GlDev.units.active = unit; }
}  // namespace XN
