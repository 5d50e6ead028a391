#include "gl/GlSamplerUnits.h"

#include "gl/GlCalls.h"

namespace XN {
namespace {
constexpr UInt Unknown = ~0u;

struct SamplerUnits {
  UInt held[GlSamplerUnitCount], wanted[GlSamplerUnitCount];
  SamplerUnits() { clear(); }
  void clear() {
    for (Int i = 0; i < GlSamplerUnitCount; i++) held[i] = wanted[i] = Unknown;
  }
};
SamplerUnits Units;
Int ActiveUnit = 0;

Bool IsUnit(Int unit) { return unit >= 0 && unit < GlSamplerUnitCount; }
}  // namespace

void GlSamplerUnitWant(Int unit, UInt sampler) {
  if (IsUnit(unit)) Units.wanted[unit] = sampler;
}

void GlSamplerUnitBind(Int unit, UInt sampler) {
  if (!IsUnit(unit)) return;
  Gl->BindSampler(unit, sampler);
  Units.held[unit] = Units.wanted[unit] = sampler;
}

void GlSamplerUnitsApply() {
  for (Int unit = 0; unit < GlSamplerUnitCount; unit++) {
    const UInt wanted = Units.wanted[unit];
    if (wanted == Unknown || wanted == Units.held[unit]) continue;
    Gl->BindSampler(unit, wanted);
    Units.held[unit] = wanted;
  }
}

void GlSamplerUnitsForget() {
  for (UInt &held : Units.held) held = Unknown;
}

void GlSamplerUnitsClear() { Units.clear(); }

void GlTextureUnitActivate(Int unit) {
  if (unit == ActiveUnit) return;
  Gl->ActiveTexture(GL_TEXTURE0 + GLenum(unit));
  ActiveUnit = unit;
}

Int GlTextureUnitActive() { return ActiveUnit; }
void GlTextureUnitKnown(Int unit) { ActiveUnit = unit; }
}  // namespace XN
