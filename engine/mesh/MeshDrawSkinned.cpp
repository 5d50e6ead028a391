// Parts drawn with an animated skeleton: queued into the skeleton's lists per render phase, and
// their shadows.
#include "animation/AnimatedSkeleton.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/MeshDrawChoice.h"
#include "mesh/MeshLod.h"

namespace XN {
namespace {
void SkinQueue(const AnimatedSkeleton &skel, Int slot, const MeshPart &p, const Variation &v, const void *tech) {
  DrawListAddSkin(skel, slot, DrawMaterial(v), tech).render = &p.render;
}

void SkinBlend(const AnimatedSkeleton &skel, Int kind, const MeshPart &p, const Variation &v, const void *tech) {
  DrawListAddSkinBlend(skel, kind, DrawMaterial(v), tech).part = &p;
  if (kind == 2) Renderer.fur = Renderer.blendNeedsLight = true;  // the shells read the light buffer
}

// The blended sub-record of a part without a solid technique: blend, else blend with light.
void SkinBlendOrLight(const AnimatedSkeleton &skel, const MeshPart &p, const Variation &v) {
  if (v.technique[9])
    SkinBlend(skel, 0, p, v, v.technique[9]);
  else if (v.blendLightSet)
    SkinBlend(skel, 1, p, v, v.blendLightSet);
}
}  // namespace

void MeshPart::draw(const AnimatedSkeleton &skel) const {
  if (!PartVisible(*this)) return;
  const Variation &v = drawVariation();
  switch (Renderer.phase) {
    case 0: {
      if (ShaderTech *ambient = v.technique[4]) SkinQueue(skel, DRAW_LIST_AMBIENT, *this, v, ambient);
      if (ShaderTech *deferred = v.technique[Renderer.deferredSlot & 3])
        SkinQueue(skel, DRAW_LIST_SOLID, *this, v, deferred);
      else
        SkinBlendOrLight(skel, *this, v);
      if (ShaderTech *fur = v.technique[8]) SkinBlend(skel, 2, *this, v, fur);
    } break;
    case 1: {
      if (const ForwardSet *set = ForwardOf(v))
        SkinQueue(skel, DRAW_LIST_SOLID, *this, v, set);
      else if (!v.forwardSet && !Renderer.forwardSwitch)
        SkinBlendOrLight(skel, *this, v);
    } break;
    default: {
      if (ShaderTech *simple = v.technique[0])
        SkinQueue(skel, DRAW_LIST_SOLID, *this, v, simple);
      else
        SkinBlendOrLight(skel, *this, v);
    } break;
  }
}

void MeshPart::drawShadow(const AnimatedSkeleton &skel) const {
  if (!PartVisible(*this)) return;
  const Variation &v = drawVariation();
  ShaderTech *tech = v.technique[10];
  if (!tech) return;
  const Material &m = DrawMaterial(v);
  // Parts of the shared default-shadow technique batch together under the default materials.
  const Material &filed = tech != Renderer.defaultShadowTech ? m : m.cull ? MaterialDefault : MaterialDefaultNoCull;
  DrawListAddSkin(skel, DRAW_LIST_SHADOW, filed, tech).render = &render;
}

void MeshLod::draw(const AnimatedSkeleton &skel) const {
  for (const MeshPart &p : parts) p.draw(skel);
}

void MeshLod::drawShadow(const AnimatedSkeleton &skel) const {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].drawShadow(skel);
}
}  // namespace XN
