// The drawing side of the skinned draw lists: per skeleton its bone matrices, then materials,
// techniques and items as the unskinned lists draw them; and the skeletons' blended records.
#include "animation/AnimatedSkeleton.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParamChanges.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/Fur.h"
#include "mesh/Material.h"
#include "mesh/MeshPart.h"
#include "shader/ShaderSets.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
DrawListCalls &SkinDev() { return DrawListDevice.used(); }

Memc<SkinGroup> &SkinListOf(Int slot) {
  return slot == DRAW_LIST_AMBIENT ? DrawListSkinAmbient : slot == DRAW_LIST_SHADOW ? DrawListSkinShadow : DrawListSkinSolid;
}

// Whether the item's changes (and, in the solid pass, its highlight) made a commit necessary.
Bool SkinItemState(const SkinItem &item, DRAW_MATERIAL_PASS pass) {
  if (pass == DRAW_PASS_SHADOW) return true;
  Bool changed = ApplyShaderParamChanges(item.changes);
  if (pass == DRAW_PASS_SOLID) changed |= SetHighlightParam(item.highlight);
  return changed;
}

// A blended sub-record's technique: the set's entry of the current light for kind 1.
ShaderTech *SkinBlendTech(const SkinBlendItem &item) {
  if (item.kind == 1) return static_cast<const BlendLightSet *>(item.tech)->techs[Renderer.blendLightOffset];
  return static_cast<ShaderTech *>(const_cast<void *>(item.tech));
}
}  // namespace

void DrawListSkinned(Int slot, DRAW_MATERIAL_PASS pass, Bool clear) {
  Memc<SkinGroup> &list = SkinListOf(slot);
  for (const SkinGroup &g : list) {
    g.skel->setMatrix();
    for (const SkinMaterialGroup &m : g.materials) {
      SkinDev().material(*m.material, pass);
      for (const SkinTechGroup &t : m.techs) {
        ShaderTech &tech = *static_cast<ShaderTech *>(const_cast<void *>(t.tech));
        SkinDev().begin(tech);
        for (const SkinItem &item : t.items) {
          if (SkinItemState(item, pass)) SkinDev().commit(tech);
          SkinDev().draw(*item.render);
        }
        RestoreSamplerStates();
      }
    }
  }
  if (!clear) return;
  for (SkinGroup &g : list) g.skel->drawList[slot & 3] = -1;
  list.clear();
}

void DrawSkinBlendRecord(const BlendRecord &r) {
  r.skel->setMatrix();
  Bool fur_done = false;
  for (Int i = r.first; i >= 0; i = DrawSkinBlendItems[i].next) {
    const SkinBlendItem &item = DrawSkinBlendItems[i];
    if (item.kind == 2) {
      if (fur_done) continue;
      fur_done = true;
      D.stencil(0);
    } else {
      D.stencil(item.stencil);
      SetHighlightParam(item.highlight);
      ApplyShaderParamChanges(item.changes);
    }
    ShaderTech *tech = SkinBlendTech(item);
    if (!tech) continue;
    SkinDev().material(*item.material, DRAW_PASS_BLEND);
    D.depthWrite(item.material->depth_write);
    SkinDev().begin(*tech);
    // A fur sub-record draws its shells with the skeleton's matrices; the root picks the detail.
    if (item.kind == 2) FurDraw(item.part->render, *tech, r.skel->root.matrix);
    else SkinDev().draw(item.part->render);
    RestoreSamplerStates();
  }
}

void DrawSkinBlendItemsClear() {
  for (SkinBlendItem &item : DrawSkinBlendItems) const_cast<Material &>(*item.material).draw_uses--;
  DrawSkinBlendItems.clear();
}
}  // namespace XN
