// Grouping the queued instances for drawing: per list group, its techniques in the order their
// first instances came, each the range of its instances in the pool's order array.
#include "mesh/DrawListPools.h"
#include "mesh/DrawLists.h"

namespace XN {
Memc<TechGroup> DrawTechGroups;
Memc<Int> DrawInstanceOrder, DrawPlainOrder;

namespace {
// The keys each pool had at its last grouping, and per list the first key still its own (those
// before belong to an earlier, emptied list).
Int GroupedInstances = 0, GroupedPlain = 0;
Int ListFirstKey[DRAW_LIST_KEYED] = {};
Memc<Int> KeyTechGroup;  // per key of the pool being grouped: its technique group, -1 for none

TechChain &ChainOf(Int list, Int group) {
  switch (list) {
    case DRAW_LIST_AMBIENT: return AmbientList[group].techs;
    case DRAW_LIST_PLAIN: return PlainList[group].techs;
    case DRAW_LIST_MULTI: return MultiList[group].techs;
    default: return SolidList[group].techs;
  }
}

// The index of the technique's group in a chain whose near techniques (used of them) lack it:
// found further along the chain, else appended.
[[gnu::noinline]] Int TechGroupFar(TechChain &techs, const void *tech, Int used) {
  if (used == TechChain::Near)
    for (Int i = DrawTechGroups[techs.group[used - 1]].next; i >= 0; i = DrawTechGroups[i].next)
      if (DrawTechGroups[i].tech == tech) return i;
  ChainNew(DrawTechGroups, techs.first, techs.last) = TechGroup{0, 0, tech, -1};
  if (used < TechChain::Near) {
    techs.tech[used] = tech;
    techs.group[used] = techs.last;
  }
  return techs.last;
}

// The index of the technique's group in the chain, appended when absent. Grouping asks it of
// every instance, so the near techniques are compared here inline and only a miss calls.
Int TechGroupOf(TechChain &techs, const void *tech) {
  Int found = -1, used = 0;
  for (Int n = 0; n < TechChain::Near; n++) {
    found = techs.tech[n] == tech ? techs.group[n] : found;
    used += techs.tech[n] != nullptr;
  }
  return found >= 0 ? found : TechGroupFar(techs, tech, used);
}

// Groups one pool: counts each technique's instances, gives each technique its range of order,
// then fills the ranges in key order.
template <typename I> void GroupPool(const Memc<DrawKeyed<I>> &pool, Memc<Int> &order) {
  Int n = pool.elms(), first = DrawTechGroups.elms();
  KeyTechGroup.setNum(n);
  order.setNum(n);
  for (Int i = 0; i < n; i++) {
    const DrawKey &k = pool[i].key;
    Int t = -1;
    if (i >= ListFirstKey[k.list]) {
      t = TechGroupOf(ChainOf(k.list, k.group), k.tech);
      DrawTechGroups[t].count++;
    }
    KeyTechGroup[i] = t;
  }
  for (Int t = first, at = 0; t < DrawTechGroups.elms(); t++) {
    TechGroup &g = DrawTechGroups[t];
    g.start = at;
    at += g.count;
    g.count = 0;
  }
  for (Int i = 0; i < n; i++)
    if (Int t = KeyTechGroup[i]; t >= 0) {
      TechGroup &g = DrawTechGroups[t];
      order[g.start + g.count++] = i;
    }
}

template <typename G> void ForgetTechs(Memc<G> &list) {
  for (G &g : list) g.techs = TechChain{};
}
}  // namespace

void DrawListsGroup() {
  if (DrawInstances.elms() == GroupedInstances && DrawPlainInstances.elms() == GroupedPlain) return;
  DrawTechGroups.clear();
  ForgetTechs(SolidList);
  ForgetTechs(AmbientList);
  ForgetTechs(PlainList);
  ForgetTechs(MultiList);
  GroupPool(DrawInstances, DrawInstanceOrder);
  GroupPool(DrawPlainInstances, DrawPlainOrder);
  GroupedInstances = DrawInstances.elms();
  GroupedPlain = DrawPlainInstances.elms();
}

void DrawListLeft(Int list) {
  ListFirstKey[list] = list == DRAW_LIST_PLAIN ? DrawPlainInstances.elms() : DrawInstances.elms();
}

void DrawInstancesClear() {
  DrawInstances.clear();
  DrawInstanceOrder.clear();
  GroupedInstances = 0;
  ListFirstKey[DRAW_LIST_SOLID] = ListFirstKey[DRAW_LIST_AMBIENT] = ListFirstKey[DRAW_LIST_MULTI] = 0;
}

void DrawPlainClear() {
  DrawPlainInstances.clear();
  DrawPlainOrder.clear();
  GroupedPlain = 0;
  ListFirstKey[DRAW_LIST_PLAIN] = 0;
}
}  // namespace XN
