/*
 * Queues the parts of animated meshes and leaves the drawing for later. Solid, ambient and shadow
 * items nest by skeleton, material and technique, so shared state is set once per group, while
 * blended parts chain under one record per skeleton in BlendList. The skeletons remember their
 * indices, so clearing must reset these while the lists still name the skeletons.
 */
#include "mesh/DrawListsSkinned.h"

#include "animation/AnimatedSkeleton.h"
#include "graphics/Renderer.h"
#include "mesh/DrawListPools.h"
#include "mesh/Material.h"

namespace XN {
Memc<SkinGroup> DrawListSkinSolid, DrawListSkinAmbient, DrawListSkinShadow;
Memc<SkinBlendItem> DrawSkinBlendItems;

namespace {
Memc<SkinGroup> &SkinList(Int slot) {
  return slot == DRAW_LIST_AMBIENT ? DrawListSkinAmbient : slot == DRAW_LIST_SHADOW ? DrawListSkinShadow : DrawListSkinSolid;
}
}  // namespace

SkinItem &DrawListAddSkin(const AnimatedSkeleton &skel, Int slot, const Material &material, const void *tech) {
  SkinGroup &g = GroupOf(SkinList(slot), skel.drawList[slot & 3], &skel, &SkinGroup::skel);
  SkinMaterialGroup &m = EntryOf(g.materials, &material, &SkinMaterialGroup::material);
  SkinItem &item = EntryOf(m.techs, tech, &SkinTechGroup::tech).items.New();
  item.highlight = Renderer.highlight;
  item.changes = Renderer.linkedChanges;
  // The caller must fill this in before the list is drawn, where it is dereferenced without a
  // test.
  item.render = nullptr;
  return item;
}

SkinBlendItem &DrawListAddSkinBlend(const AnimatedSkeleton &skel, Int kind, const Material &material, const void *tech) {
  // The unsigned compare rejects -1 and past-the-end indices at once; the skeleton check catches
  // an index that now lands on another skeleton's record.
  if (UInt(skel.drawBlend) >= UInt(BlendList.elms()) || BlendList[skel.drawBlend].skel != &skel) {
    skel.drawBlend = BlendList.elms();
    BlendRecord &r = DrawListAddBlend(2, nullptr);
    r.skel = &skel;
    r.matrix = skel.root.matrix;
    if (Renderer.sortBlend) r.key = Dot(skel.root.matrix.pos - Renderer.cameraPos, Renderer.cameraDir);
  }
  BlendRecord &r = BlendList[skel.drawBlend];
  SkinBlendItem &item = ChainNew(DrawSkinBlendItems, r.first, r.last);
  item = SkinBlendItem{kind, nullptr, &material, tech, Renderer.linkedChanges, Renderer.blendStencil, Renderer.highlight, -1};
  const_cast<Material &>(material).draw_uses++;
  return item;
}

void DrawListsSkinnedClear() {
  for (Memc<SkinGroup> *list : {&DrawListSkinSolid, &DrawListSkinAmbient, &DrawListSkinShadow}) {
    for (SkinGroup &g : *list)
      for (Int &index : g.skel->drawList) index = -1;
    list->clear();
  }
  // Must run while BlendList still holds its records, since they lead to the skeletons.
  for (BlendRecord &r : BlendList)
    if (r.skel) r.skel->drawBlend = -1;
  DrawSkinBlendItemsClear();
}
}  // namespace XN
