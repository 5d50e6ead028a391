/*
 * Holds the queues that mesh drawing fills and empties them again. Adding finds a group through
 * the index its material or combination keeps, and appends a group when that index is out of
 * range. Blended records are not grouped; they count a use of their material instead. Clearing
 * undoes both marks before it drops the lists.
 */
#include "mesh/DrawLists.h"

#include "graphics/Renderer.h"
#include "mesh/DrawListCloth.h"
#include "mesh/DrawListPools.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/Material.h"

namespace XN {
Memc<DrawKeyed<DrawInstance>> DrawInstances;
Memc<DrawKeyed<DrawPlainInstance>> DrawPlainInstances;
Memc<MaterialGroup> SolidList, AmbientList, PlainList;
Memc<ComboGroup> MultiList;
Memc<ShadowGroup> ShadowList;
Memc<BlendRecord> BlendList;
Memc<DrawObject *> DrawObjectLists[DRAW_OBJECT_LISTS];

namespace {
// The technique's entry, searched from the last one.
template <typename T> T &TechOf(Memc<T> &techs, const void *tech) { return EntryOf(techs, tech, &T::tech); }

Material &Writable(const Material &m) { return const_cast<Material &>(m); }  // the renderer's fields

}  // namespace

DrawInstance &DrawListAdd(const Material &material, Int slot, const void *tech) { return DrawListAddInline(material, slot, tech); }
DrawInstance &DrawListAdd(MaterialComboData &combo, const void *tech) { return DrawListAddInline(combo, tech); }

DrawPlainInstance &DrawListAddPlain(const Material &material, const void *tech) {
  Int group = DrawGroupIndex(PlainList, Writable(material).draw_list[DRAW_LIST_PLAIN], &material, &MaterialGroup::material);
  return KeyedNew(DrawPlainInstances, DRAW_LIST_PLAIN, group, tech);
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
  // -1 means an empty sub-record chain; 0 would name a real element.
  r.first = r.last = -1;
  if (material) Writable(*material).draw_uses++;
  return r;
}

void DrawListAddObject(Int kind, DrawObject &object, const Vec &pos) {
  BlendRecord &r = BlendList.New();
  r = BlendRecord{};
  r.kind = kind;
  r.object = &object;
  // Distance along the view direction: with the camera at z 0 looking along +z, an object at z 10
  // gets key 10 and one at z -3 gets -3. Unsorted records keep key 0.
  if (Renderer.sortBlend) r.key = Dot(pos - Renderer.cameraPos, Renderer.cameraDir);
}

void DrawListsClear() {
  // The groups are the only way back to their materials, so the indices are reset before the lists
  // are cleared. An index of 2 left behind would pass the range test once three new groups exist,
  // and the instance would join another material's group.
  for (MaterialGroup &g : SolidList) Writable(*g.material).draw_list[DRAW_LIST_SOLID] = -1;
  for (MaterialGroup &g : AmbientList) Writable(*g.material).draw_list[DRAW_LIST_AMBIENT] = -1;
  for (MaterialGroup &g : PlainList) Writable(*g.material).draw_list[DRAW_LIST_PLAIN] = -1;
  for (ShadowGroup &g : ShadowList) Writable(*g.material).draw_list[DRAW_LIST_SHADOW] = -1;
  for (ComboGroup &g : MultiList) g.combo->draw_list = -1;
  for (BlendRecord &r : BlendList)
    if (r.material) Writable(*r.material).draw_uses--;
  DrawListsSkinnedClear();
  DrawListClothClear();
  SolidList.clear();
  AmbientList.clear();
  PlainList.clear();
  MultiList.clear();
  ShadowList.clear();
  BlendList.clear();
  DrawInstancesClear();
  DrawPlainClear();
  DrawTechGroups.clear();
  for (Memc<DrawObject *> &list : DrawObjectLists) list.clear();
  Renderer.fur = Renderer.blendNeedsLight = false;
}
}  // namespace XN
