#include "mesh/DrawLists.h"

#include "mesh/Material.h"

namespace XN {
Memc<DrawInstance> DrawInstances;
Memc<DrawPlainInstance> DrawPlainInstances;
Memc<MaterialGroup> DrawListSolid, DrawListAmbient, DrawListPlain;
Memc<ComboGroup> DrawListMulti;
Memc<ShadowGroup> DrawListShadowGroups;
Memc<BlendRecord> DrawListBlend;

namespace {
// The group whose index owner keeps in index (created on first use).
template <typename G, typename O> G &GroupOf(Memc<G> &list, Int &index, O *owner, O *G::*field) {
  if (UInt(index) >= UInt(list.elms())) {
    index = list.elms();
    G &g = list.New();
    g.*field = owner;
  }
  return list[index];
}

// The technique's entry, searched from the last one.
template <typename T> T &TechOf(Memc<T> &techs, const void *tech) {
  for (Int i = techs.elms() - 1; i >= 0; i--)
    if (techs[i].tech == tech) return techs[i];
  T &t = techs.New();
  t.tech = tech;
  return t;
}

// A new element of pool chained at the end of group.
template <typename P> P &Chain(Memc<P> &pool, TechGroup &group) {
  Int i = pool.elms();
  P &p = pool.New();
  p.next = -1;
  if (group.last >= 0)
    pool[group.last].next = i;
  else
    group.first = i;
  group.last = i;
  return p;
}

TechGroup &NewTech(Memc<TechGroup> &techs, const void *tech) {
  Int before = techs.elms();
  TechGroup &t = TechOf(techs, tech);
  if (techs.elms() != before) t.first = t.last = -1;
  return t;
}

Memc<MaterialGroup> &InstanceList(Int slot) { return slot == DRAW_LIST_AMBIENT ? DrawListAmbient : DrawListSolid; }
Material &Writable(const Material &m) { return const_cast<Material &>(m); }  // the renderer's fields
}  // namespace

DrawInstance &DrawListAdd(const Material &material, Int slot, const void *tech) {
  MaterialGroup &g = GroupOf(InstanceList(slot), Writable(material).draw_list[slot], &material, &MaterialGroup::material);
  return Chain(DrawInstances, NewTech(g.techs, tech));
}

DrawInstance &DrawListAdd(MaterialComboData &combo, const void *tech) {
  ComboGroup &g = GroupOf(DrawListMulti, combo.draw_list, &combo, &ComboGroup::combo);
  return Chain(DrawInstances, NewTech(g.techs, tech));
}

DrawPlainInstance &DrawListAddPlain(const Material &material, const void *tech) {
  MaterialGroup &g = GroupOf(DrawListPlain, Writable(material).draw_list[DRAW_LIST_PLAIN], &material, &MaterialGroup::material);
  return Chain(DrawPlainInstances, NewTech(g.techs, tech));
}

ShadowItem &DrawListAddShadow(const Material &material, const void *tech) {
  ShadowGroup &g = GroupOf(DrawListShadowGroups, Writable(material).draw_list[DRAW_LIST_SHADOW], &material, &ShadowGroup::material);
  return TechOf(g.techs, tech).items.New();
}

BlendRecord &DrawListAddBlend(Int kind, const Material &material) {
  BlendRecord &r = DrawListBlend.New();
  r = BlendRecord{};
  r.kind = kind;
  r.material = &material;
  Writable(material).draw_uses++;
  return r;
}

void DrawListsClear() {
  for (MaterialGroup &g : DrawListSolid) Writable(*g.material).draw_list[DRAW_LIST_SOLID] = -1;
  for (MaterialGroup &g : DrawListAmbient) Writable(*g.material).draw_list[DRAW_LIST_AMBIENT] = -1;
  for (MaterialGroup &g : DrawListPlain) Writable(*g.material).draw_list[DRAW_LIST_PLAIN] = -1;
  for (ShadowGroup &g : DrawListShadowGroups) Writable(*g.material).draw_list[DRAW_LIST_SHADOW] = -1;
  for (ComboGroup &g : DrawListMulti) g.combo->draw_list = -1;
  for (BlendRecord &r : DrawListBlend) Writable(*r.material).draw_uses--;
  DrawListSolid.clear();
  DrawListAmbient.clear();
  DrawListPlain.clear();
  DrawListMulti.clear();
  DrawListShadowGroups.clear();
  DrawListBlend.clear();
  DrawInstances.clear();
  DrawPlainInstances.clear();
}
}  // namespace XN
