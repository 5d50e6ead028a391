#pragma once
// What every mesh draw decides first, shared by the unskinned and skinned forms: the variation a
// part draws (inline: queueing asks it of every part), whether a part takes part (its draw-group
// bits against the renderer's draw mask), the material it draws with
// (the variation's, or MaterialDefault), and the forward set it queues under (none when the
// forward lights leave out marked, unlit sets). Main thread (drawing).
#include "graphics/Renderer.h"
#include "mesh/Material.h"
#include "mesh/MeshPart.h"
#include "shader/ShaderSets.h"

namespace XN {
// The variation index names (a renderer's variation index: the index minus 1, unsigned, so
// index 0 fails the test), else the default one.
inline const Variation &DrawVariation(const MeshPart &p, UInt index) {
  return index < UInt(p.variationSlots.elms()) ? p.variationSlots[Int(index)] : p.defaultVariation;
}
// The variation the renderer's current index names, else the default one.
inline const Variation &MeshPart::drawVariation() const { return DrawVariation(*this, Renderer.variationIndex); }
inline Bool PartVisible(const MeshPart &p) { return (p.drawMask & Renderer.drawMask) != 0; }
inline const Material &DrawMaterial(const Variation &v) { return v.material ? *v.material : MaterialDefault; }
inline const ForwardSet *ForwardOf(const Variation &v) {
  const ForwardSet *set = v.forwardSet;
  return set && !(Renderer.forwardSwitch && set->unlit) ? set : nullptr;
}
}  // namespace XN
