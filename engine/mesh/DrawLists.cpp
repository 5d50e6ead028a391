#include "mesh/DrawLists.h"

#include "graphics/Renderer.h"
#include "mesh/DrawListPools.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/Material.h"

namespace XN {
Memc<DrawInstance> DrawInstances;
Memc<TechGroup> DrawTechGroups;
Memc<DrawPlainInstance> DrawPlainInstances;
Memc<MaterialGroup> SolidList, AmbientList, PlainList;
Memc<ComboGroup> MultiList;
Memc<ShadowGroup> ShadowList;
Memc<BlendRecord> BlendList;
Memc<DrawObject *> DrawObjectLists[DRAW_OBJECT_LISTS];

namespace {
// The technique's entry, searched from the last one.
template <typename T> T &TechOf(Memc<T> &techs, const void *tech) { return EntryOf(techs, tech, &T::tech); }

// The technique's group in the chain, appended when absent.
TechGroup &NewTech(TechChain &techs, const void *tech) {
  Int found = -1, used = 0;
  for (Int n = 0; n < TechChain::Near; n++) {
    found = techs.tech[n] == tech ? techs.group[n] : found;
    used += techs.tech[n] != nullptr;
  }
  if (found >= 0) return DrawTechGroups[found];
  if (used == TechChain::Near)
    for (Int i = DrawTechGroups[techs.group[used - 1]].next; i >= 0; i = DrawTechGroups[i].next)
      if (DrawTechGroups[i].tech == tech) return DrawTechGroups[i];
  TechGroup &t = ChainNew(DrawTechGroups, techs.first, techs.last);
  t.first = t.last = -1;
  t.tech = tech;
  if (used < TechChain::Near) {
    techs.tech[used] = tech;
    techs.group[used] = techs.last;
  }
  return t;
}

Memc<MaterialGroup> &InstanceList(Int slot) { return slot == DRAW_LIST_AMBIENT ? AmbientList : SolidList; }
Material &Writable(const Material &m) { return const_cast<Material &>(m); }  // the renderer's fields
}  // namespace

DrawInstance &DrawListAdd(const Material &material, Int slot, const void *tech) {
  MaterialGroup &g = GroupOf(InstanceList(slot), Writable(material).draw_list[slot], &material, &MaterialGroup::material);
  TechGroup &t = NewTech(g.techs, tech);
  return ChainNew(DrawInstances, t.first, t.last);
}

DrawInstance &DrawListAdd(MaterialComboData &combo, const void *tech) {
  ComboGroup &g = GroupOf(MultiList, combo.draw_list, &combo, &ComboGroup::combo);
  TechGroup &t = NewTech(g.techs, tech);
  return ChainNew(DrawInstances, t.first, t.last);
}

DrawPlainInstance &DrawListAddPlain(const Material &material, const void *tech) {
  MaterialGroup &g = GroupOf(PlainList, Writable(material).draw_list[DRAW_LIST_PLAIN], &material, &MaterialGroup::material);
  TechGroup &t = NewTech(g.techs, tech);
  return ChainNew(DrawPlainInstances, t.first, t.last);
}

ShadowItem &DrawListAddShadow(const Material &material, const void *tech) {
  ShadowGroup &g = GroupOf(ShadowList, Writable(material).draw_list[DRAW_LIST_SHADOW], &material, &ShadowGroup::material);
  return TechOf(g.techs, tech).items.New();
}

BlendRecord &DrawListAddBlend(Int kind, const Material *material) {
  BlendRecord &r = BlendList.New();
  r = BlendRecord{};
  r.kind = kind;
  r.material = material;
  r.first = r.last = -1;
  if (material) Writable(*material).draw_uses++;
  return r;
}

void DrawListAddObject(Int kind, DrawObject &object, const Vec &pos) {
  BlendRecord &r = BlendList.New();
  r = BlendRecord{};
  r.kind = kind;
  r.object = &object;
  if (Renderer.sortBlend) r.key = Dot(pos - Renderer.cameraPos, Renderer.cameraDir);
}

void DrawListsClear() {
  for (MaterialGroup &g : SolidList) Writable(*g.material).draw_list[DRAW_LIST_SOLID] = -1;
  for (MaterialGroup &g : AmbientList) Writable(*g.material).draw_list[DRAW_LIST_AMBIENT] = -1;
  for (MaterialGroup &g : PlainList) Writable(*g.material).draw_list[DRAW_LIST_PLAIN] = -1;
  for (ShadowGroup &g : ShadowList) Writable(*g.material).draw_list[DRAW_LIST_SHADOW] = -1;
  for (ComboGroup &g : MultiList) g.combo->draw_list = -1;
  for (BlendRecord &r : BlendList)
    if (r.material) Writable(*r.material).draw_uses--;
  DrawListsSkinnedClear();
  SolidList.clear();
  AmbientList.clear();
  PlainList.clear();
  MultiList.clear();
  ShadowList.clear();
  BlendList.clear();
  DrawInstances.clear();
  DrawPlainInstances.clear();
  DrawTechGroups.clear();
  for (Memc<DrawObject *> &list : DrawObjectLists) list.clear();
  Renderer.fur = false;
}
}  // namespace XN
