#include "mesh/DrawListsSkinned.h"

#include "animation/AnimatedSkeleton.h"
#include "graphics/Renderer.h"
#include "mesh/Material.h"

namespace XN {
Memc<SkinGroup> DrawListSkinSolid, DrawListSkinAmbient, DrawListSkinShadow;
Memc<SkinBlendItem> DrawSkinBlendItems;

namespace {
Memc<SkinGroup> &SkinList(Int slot) {
  return slot == DRAW_LIST_AMBIENT ? DrawListSkinAmbient : slot == DRAW_LIST_SHADOW ? DrawListSkinShadow : DrawListSkinSolid;
}

// The entry of key in list (searched from the last one), appended when absent.
template <typename G, typename K> G &SkinEntry(Memc<G> &list, K *key, K *G::*field) {
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i].*field == key) return list[i];
  G &g = list.New();
  g.*field = key;
  return g;
}
}  // namespace

SkinItem &DrawListAddSkin(const AnimatedSkeleton &skel, Int slot, const Material &material, const void *tech) {
  Memc<SkinGroup> &list = SkinList(slot);
  Int &index = skel.drawList[slot & 3];
  if (UInt(index) >= UInt(list.elms())) {
    index = list.elms();
    list.New().skel = &skel;
  }
  SkinMaterialGroup &m = SkinEntry(list[index].materials, &material, &SkinMaterialGroup::material);
  SkinItem &item = SkinEntry(m.techs, tech, &SkinTechGroup::tech).items.New();
  item.highlight = Renderer.highlight;
  item.changes = Renderer.linkedChanges;
  item.render = nullptr;
  return item;
}

SkinBlendItem &DrawListAddSkinBlend(const AnimatedSkeleton &skel, Int kind, const Material &material, const void *tech) {
  if (UInt(skel.drawBlend) >= UInt(BlendList.elms()) || BlendList[skel.drawBlend].skel != &skel) {
    skel.drawBlend = BlendList.elms();
    BlendRecord &r = DrawListAddBlend(2, nullptr);
    r.skel = &skel;
    r.matrix = skel.root.matrix;
    if (Renderer.sortBlend) r.key = Dot(skel.root.matrix.pos - Renderer.cameraPos, Renderer.cameraDir);
  }
  BlendRecord &r = BlendList[skel.drawBlend];
  Int i = DrawSkinBlendItems.elms();
  SkinBlendItem &item = DrawSkinBlendItems.New();
  item = SkinBlendItem{kind, nullptr, &material, tech, Renderer.linkedChanges, Renderer.blendStencil, Renderer.highlight, -1};
  const_cast<Material &>(material).draw_uses++;
  if (r.last >= 0)
    DrawSkinBlendItems[r.last].next = i;
  else
    r.first = i;
  r.last = i;
  return item;
}

void DrawListsSkinnedClear() {
  for (Memc<SkinGroup> *list : {&DrawListSkinSolid, &DrawListSkinAmbient, &DrawListSkinShadow}) {
    for (SkinGroup &g : *list)
      for (Int &index : g.skel->drawList) index = -1;
    list->clear();
  }
  for (BlendRecord &r : BlendList)
    if (r.skel) r.skel->drawBlend = -1;
  for (SkinBlendItem &item : DrawSkinBlendItems) const_cast<Material &>(*item.material).draw_uses--;
  DrawSkinBlendItems.clear();
}
}  // namespace XN
