// The drawing side of the draw lists: the solid, ambient, shadow and blend stages, the early-Z
// and shadow technique set-up, and the calls they go through.
#include <algorithm>
#include <cmath>

#include "animation/AnimatedSkeleton.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParamChanges.h"
#include "mesh/DrawListCloth.h"
#include "mesh/DrawListPools.h"
#include "mesh/DrawLists.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/Fur.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/ShaderSets.h"
#include "shader/ShaderTech.h"

namespace XN {
Installed<DrawListCalls> DrawListDevice;

void DrawListCalls::material(const Material &m, DRAW_MATERIAL_PASS pass) {
  switch (pass) {
    case DRAW_PASS_SOLID: m.setSolid(); break;
    case DRAW_PASS_AMBIENT: m.setAmbient(); break;
    case DRAW_PASS_SHADOW: m.setShadow(); break;
    case DRAW_PASS_BLEND: m.set(); break;
  }
  D.cull(m.cull != 0);
}
void DrawListCalls::multiMaterials(const Material *const (&m)[3]) {
  // One material with cull 0 turns culling off for the whole draw; empty slots have no say, and
  // with all three empty it stays on.
  Bool cull = true;
  for (Int i = 0; i < 3; i++)
    if (m[i]) {
      m[i]->setMulti(i);
      cull &= m[i]->cull != 0;
    }
  D.cull(cull);
}
void DrawListCalls::begin(ShaderTech &tech) { tech.begin(); }
void DrawListCalls::commit(ShaderTech &tech) { tech.commit(); }
void DrawListCalls::commitImages(ShaderTech &tech) { tech.commitImages(); }
void DrawListCalls::draw(const MeshRender &render) {
  render.set();
  render.draw();
}

namespace {
DrawListCalls &Dev() { return DrawListDevice.used(); }
const Matrix IdentityMatrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));

// The technique of a solid-list entry: in the forward pipeline the entry is a ForwardSet.
ShaderTech *SolidTech(const void *entry) {
  // The entry's type is not stored with it: the phase alone decides the cast, so the lists must be
  // drawn in the phase they were queued for.
  if (Renderer.phase != RT_FORWARD) return static_cast<ShaderTech *>(const_cast<void *>(entry));
  return static_cast<const ForwardSet *>(entry)->techs[Renderer.forwardLight];
}

// The record's technique; for blended light the set's entry of the current light.
ShaderTech *BlendTech(const BlendRecord &r) {
  // Only kind 1 stores a set; the light offset is read at drawing time, so the same record can
  // give another technique on another pass.
  if (r.kind == 1) return static_cast<const BlendLightSet *>(r.tech)->techs[Renderer.blendLightOffset];
  return static_cast<ShaderTech *>(const_cast<void *>(r.tech));
}

// One solid or multi-material instance.
void DrawSolidInstance(const DrawInstance &i, ShaderTech &tech) {
  // The instance's values are all set before the commit, and the commit comes before the draw, so
  // the technique begun for the group draws with them and need not begin again.
  SetMatrixVel(0, i.matrix, i.vel);
  SetAngVelShader(i.angVel);
  SetHighlightParam(i.highlight);
  ApplyShaderParamChanges(i.changes);
  D.stencilRef(i.stencil);
  SetVtxHeightmapParam(i.part->vtxHeightmap);
  Dev().commit(tech);
  Dev().draw(i.part->render);
}

// Calls each(instance) for the instances of technique group t in the order they were added.
template <typename I, typename Each> void ForInstances(const TechGroup &t, const Memc<I> &pool, const Memc<Int> &order, Each each) {
  // The group's slice of the order array: start 5 and count 3 visit the instances named by
  // order[5], order[6] and order[7].
  const Int *at = order.data() + t.start;
  for (Int n = 0; n < t.count; n++) each(pool[at[n]]);
}

void DrawChain(const TechGroup &t, ShaderTech &tech) {
  ForInstances(t, DrawInstances, DrawInstanceOrder, [&](const DrawInstance &i) { DrawSolidInstance(i, tech); });
}

// Per technique of a group: begin it, draw its instances (chain(group, tech)), restore the
// samplers.
template <typename Chain> void DrawTechs(const TechChain &techs, Chain chain) {
  // A null technique, as a forward set may have for a light, skips its instances without a begin;
  // the walk goes on with the next in the chain.
  for (Int i = techs.first; i >= 0; i = DrawTechGroups[i].next)
    if (const TechGroup &t = DrawTechGroups[i]; ShaderTech *tech = SolidTech(t.tech)) {
      Dev().begin(*tech);
      chain(t, *tech);
      RestoreSamplerStates();
    }
}

// Per material group: set the material for pass, then its techniques.
template <typename Chain> void DrawGroups(const Memc<MaterialGroup> &list, DRAW_MATERIAL_PASS pass, Chain chain) {
  for (const MaterialGroup &g : list) {
    Dev().material(*g.material, pass);
    DrawTechs(g.techs, chain);
  }
}

// Empties the instance pool once no list points into it any more.
void ReleasePools() {
  // Solid, ambient and multi-material instances share one pool. Emptying it while, say,
  // AmbientList still waits would leave that list's groups pointing at instances that are gone.
  if (SolidList.elms() || MultiList.elms() || AmbientList.elms()) return;
  DrawInstancesClear();
}

// Forgets the group indices kept in the materials, then empties the list. Shadow items live inside
// their groups and have no keys in a pool, so that slot has no pool bookkeeping to update.
template <typename G> void ResetKept(Memc<G> &list, Int slot) {
  for (G &g : list) const_cast<Material *>(g.material)->draw_list[slot] = -1;
  list.clear();
  if (slot != DRAW_LIST_SHADOW) DrawListLeft(slot);
}

void DrawObjectsOf(Int list, Bool clear) {
  for (DrawObject *o : DrawObjectLists[list]) o->drawStage(list);
  if (clear) DrawObjectLists[list].clear();
}

// Whether record b (the next towards the front) draws in a's batch with only a new matrix.
Bool SameBatch(const BlendRecord &a, const BlendRecord &b) {
  // The kind is compared because it decides how tech is read. Velocity and sort key are left out,
  // as a batch uses neither.
  return b.kind == a.kind && b.part == a.part && b.material == a.material && b.tech == a.tech && b.highlight == a.highlight &&
         b.changes == a.changes && b.stencil == a.stencil;
}

// Records i and on towards the front that share record i's batch; returns the index after the
// batch (walking down).
Int DrawBlendBatch(Int i) {
  const BlendRecord &r = BlendList[i];
  ShaderTech *tech = BlendTech(r);
  // The record is passed even though nothing is drawn; returning i would keep DrawListBlend on it
  // for ever.
  if (!tech) return i - 1;
  const MeshRender &render = r.part->render;
  render.set();
  D.stencil(r.stencil);
  SetHighlightParam(r.highlight);
  ApplyShaderParamChanges(r.changes);
  SetFirstMatrix(r.matrix);
  Dev().material(*r.material, DRAW_PASS_BLEND);
  D.depthWrite(r.material->depth_write);
  SetMatrixCount(1);
  Dev().begin(*tech);
  Dev().draw(render);
  // With records 9, 8 and 7 alike and 6 different, a call with i = 9 begins once, draws three
  // times and returns 6. Only neighbours are joined, so the order of drawing is kept.
  Int j = i - 1;
  for (; j >= 0 && SameBatch(r, BlendList[j]); j--) {
    SetFirstMatrix(BlendList[j].matrix);
    Dev().commit(*tech);
    Dev().draw(render);
  }
  RestoreSamplerStates();
  return j;
}

// Fur is drawn record by record, without batching: FurDraw gets the begun technique and the
// record's matrix to draw the shells with.
void DrawFurRecord(const BlendRecord &r) {
  ShaderTech *tech = BlendTech(r);
  if (!tech) return;
  D.stencil(0);
  SetFurMatrixVel(0, r.matrix, r.vel);
  SetMatrixCount(1);
  Dev().material(*r.material, DRAW_PASS_BLEND);
  Dev().begin(*tech);
  FurDraw(r.part->render, *tech, r.matrix);
  RestoreSamplerStates();
}

void DrawObjectRecord(const BlendRecord &r, Byte blend_mode) {
  D.stencil(0);
  // A batch before this one may have left its own highlight and parameter changes, so the object
  // starts from the renderer's highlight and no changes.
  SetHighlightParam(Renderer.highlight);
  ApplyShaderParamChanges(nullptr);
  if (r.kind == 4) r.object->drawBlend0();
  else if (r.kind == 5) r.object->drawBlend1();
  else r.object->drawBlend2();
  // The object's drawing may have changed these; they are put back for the records still to come.
  D.alpha(blend_mode);
  D.depth(true);
}
}  // namespace

void DrawListSolid(Bool clear) {
  // The chains and order arrays are built from the pools here; when no instance came since the
  // last grouping this returns at once.
  DrawListsGroup();
  D.depth(true);
  SetMatrixCount(1);
  DrawGroups(SolidList, DRAW_PASS_SOLID, DrawChain);
  if (clear) ResetKept(SolidList, DRAW_LIST_SOLID);
  // The last solid instance's values must not carry over into the skinned lists and cloths.
  SetVtxHeightmapParam(0);
  D.stencilRef(0);
  DrawListSkinned(DRAW_LIST_SOLID, DRAW_PASS_SOLID, clear);
  DrawListCloth(clear);
  SetFirstMatrix(IdentityMatrix);
  SetMatrixCount(1);

  // Plain instances carry no velocity, so it is zeroed once here for all of them, and only the
  // matrix changes per instance.
  SetAngVelShader(Vec(0, 0, 0));
  SetVelShader(Vec(0, 0, 0));
  DrawGroups(PlainList, DRAW_PASS_SOLID, [](const TechGroup &t, ShaderTech &tech) {
    ForInstances(t, DrawPlainInstances, DrawPlainOrder, [&](const DrawPlainInstance &p) {
      SetFirstMatrix(p.matrix);
      Dev().commit(tech);
      Dev().draw(p.part->render);
    });
  });
  if (clear) {
    ResetKept(PlainList, DRAW_LIST_PLAIN);
    // The plain pool serves this list alone, so it can be emptied at once, unlike the shared pool,
    // which waits for ReleasePools.
    DrawPlainClear();
  }
  SetMatrixCount(1);

  for (const ComboGroup &g : MultiList) {
    const Material *const m[3] = {g.combo->m[0], g.combo->m[1], g.combo->m[2]};
    Dev().multiMaterials(m);
    DrawTechs(g.techs, DrawChain);
  }
  if (clear) {
    // A combination keeps its index in itself, not in a material, so ResetKept does not fit and
    // its steps are repeated here.
    for (ComboGroup &g : MultiList) g.combo->draw_list = -1;
    MultiList.clear();
    DrawListLeft(DRAW_LIST_MULTI);
  }
  SetVtxHeightmapParam(0);
  D.stencilRef(0);
  SetHighlightParam(Renderer.highlight);
  ApplyShaderParamChanges(nullptr);
  DrawObjectsOf(DRAW_OBJECT_SOLID, clear);
  // Comes after the solid and multi-material lists are emptied; when ambient instances are still
  // queued the pool stays, and DrawListAmbient releases it.
  if (clear) ReleasePools();
}

void DrawListAmbient(Bool clear) {
  DrawListsGroup();
  D.depth(true);
  SetMatrixCount(1);
  // This pass writes just the matrix and the parameter changes; the instance's velocities,
  // highlight and stencil reference are not used.
  DrawGroups(AmbientList, DRAW_PASS_AMBIENT, [](const TechGroup &t, ShaderTech &tech) {
    ForInstances(t, DrawInstances, DrawInstanceOrder, [&](const DrawInstance &d) {
      SetFirstMatrix(d.matrix);
      ApplyShaderParamChanges(d.changes);
      Dev().commit(tech);
      Dev().draw(d.part->render);
    });
  });
  if (clear) ResetKept(AmbientList, DRAW_LIST_AMBIENT);
  DrawListSkinned(DRAW_LIST_AMBIENT, DRAW_PASS_AMBIENT, clear);
  SetMatrixCount(1);
  ApplyShaderParamChanges(nullptr);
  DrawObjectsOf(DRAW_OBJECT_AMBIENT, clear);
  if (clear) ReleasePools();
}

void DrawListShadow() {
  RestoreSamplerStates();
  SetMatrixCount(1);
  for (const ShadowGroup &g : ShadowList) {
    Dev().material(*g.material, DRAW_PASS_SHADOW);
    for (const ShadowTechGroup &t : g.techs) {
      // Shadow entries are plain techniques in every phase, and are used without a null test, so a
      // null one must not be queued.
      ShaderTech &tech = *static_cast<ShaderTech *>(const_cast<void *>(t.tech));
      Dev().begin(tech);
      for (const ShadowItem &item : t.items) {
        SetFirstMatrix(item.matrix);
        Dev().commit(tech);
        Dev().draw(*item.render);
      }
      RestoreSamplerStates();
    }
  }
  ResetKept(ShadowList, DRAW_LIST_SHADOW);
  DrawListSkinned(DRAW_LIST_SHADOW, DRAW_PASS_SHADOW, true);
  SetFirstMatrix(IdentityMatrix);
  SetMatrixCount(1);
}

void DrawListBlendSort() {
  std::stable_sort(BlendList.begin(), BlendList.end(), [](const BlendRecord &a, const BlendRecord &b) {
    const bool a_nan = std::isnan(a.key), b_nan = std::isnan(b.key);
    // A plain < is no valid ordering once NaN is among the keys, and the sort needs one. Ranking
    // NaN above every number turns keys 5, NaN, 2 into 2, 5, NaN.
    if (a_nan || b_nan) return b_nan && !a_nan;
    return a.key < b.key;
  });
  // A skeleton keeps the index of its blended record: follow the record's move.
  for (Int i = 0; i < BlendList.elms(); i++)
    if (BlendList[i].skel) BlendList[i].skel->drawBlend = i;
}

void DrawListBlend(Bool clear) {
  Byte blend_mode = Renderer.postProcessSkipped ? ALPHA_BLEND : ALPHA_BLEND_FACTOR;
  D.depth(true);
  D.alpha(blend_mode);
  // The step is in the body, since a batch can use up several records.
  for (Int i = BlendList.elms() - 1; i >= 0;) {
    const BlendRecord &r = BlendList[i];
    switch (r.kind) {
      case 0:
      // The returned index is already the next record to draw, so continue skips the decrement
      // below.
      case 1: i = DrawBlendBatch(i); continue;
      case 2: DrawSkinBlendRecord(r); break;
      case 3: DrawFurRecord(r); break;
      case 4:
      case 5:
      case 6: DrawObjectRecord(r, blend_mode); break;
      default: break;
    }
    i--;
  }
  if (clear) {
    for (BlendRecord &r : BlendList) {
      if (r.material) const_cast<Material *>(r.material)->draw_uses--;
      // The index would otherwise point into the emptied list the next time the skeleton is
      // queued.
      if (r.skel) r.skel->drawBlend = -1;
    }
    BlendList.clear();
    DrawSkinBlendItemsClear();
  }
  D.stencil(0);
  SetHighlightParam(Renderer.highlight);
  ApplyShaderParamChanges(nullptr);
}

void DrawListObjects(Int list, Bool clear) {
  // As UInt a negative number becomes a huge one, so the single comparison rejects -1 as well as
  // 9.
  if (UInt(list) < UInt(DRAW_OBJECT_LISTS)) DrawObjectsOf(list, clear);
}

void EarlyZBegin() {
  if (!Renderer.earlyZTech) return;
  D.depth(true);
  SetMatrixCount(1);
  Dev().begin(*Renderer.earlyZTech);
}
void EarlyZEnd() {
  // Same test as in EarlyZBegin, so without the technique the pair does nothing.
  if (Renderer.earlyZTech) RestoreSamplerStates();
}
void ShadowTechBegin() {
  if (!Renderer.shadowTech) return;
  D.depth(true);
  SetMatrixCount(1);
  Dev().begin(*Renderer.shadowTech);
}
}  // namespace XN
