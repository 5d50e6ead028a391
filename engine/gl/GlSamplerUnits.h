#pragma once
// GlSamplerUnits: the sampler objects the texture units 0-19 hold, and the ones the drawing
// wants them to hold. A technique gives a stage its sampler preset before each draw and the
// display's default back after it (graphics/ShaderImage.h): bound at once, a stage drawn with
// its preset draw after draw would change twice per draw, and every change is new state to the
// driver (llvmpipe then stores its whole fragment state again). So GlSamplerUnitWant only notes
// the wish, and GlSamplerUnitsApply binds the units whose wish differs from what they hold; the
// shader device runs it when a technique is made ready to draw (begin, commit), and every draw
// of the GL device runs it first. GlSamplerUnitBind binds at once (the render states, which GL
// queries read back) and notes the object as held and wanted.
//
// What the units hold becomes unknown (GlSamplerUnitsForget) when a call table is put in use
// and at a reset of the render states: the next apply binds every unit that has a wish.
// GlSamplerUnitsClear also drops the wishes, when the sampler objects are deleted.
//
// The active texture unit is kept the same way: every glActiveTexture goes through
// GlTextureUnitActivate, which calls GL only on a change, so the active unit is known without
// asking GL; a context just made current (GlStart, the memory device) has unit 0 active.
// The device object keeps these (GlDev.units, GlDevice.h). Main thread only.
#include "base/Types.h"

namespace XN {
constexpr Int GlSamplerUnitCount = 20;

struct GlSamplerUnitState {
  static constexpr UInt Unknown = ~0u;  // a unit whose object, or wish, is not known
  UInt held[GlSamplerUnitCount], wanted[GlSamplerUnitCount];
  Int active = 0;  // the active texture unit
  GlSamplerUnitState() { clear(); }
  // Neither held nor wanted objects known.
  void clear() {
    for (Int i = 0; i < GlSamplerUnitCount; i++) held[i] = wanted[i] = Unknown;
  }
};

// Unit numbers outside 0-19 are ignored.
void GlSamplerUnitWant(Int unit, UInt sampler);
void GlSamplerUnitBind(Int unit, UInt sampler);
void GlSamplerUnitsApply();
void GlSamplerUnitsForget();
void GlSamplerUnitsClear();

// Unit (0 up to the context's last) active from now on.
void GlTextureUnitActivate(Int unit);
Int GlTextureUnitActive();
// The unit GL has active now, without a GL call.
void GlTextureUnitKnown(Int unit);
}  // namespace XN
