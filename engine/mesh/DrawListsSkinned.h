#pragma once
// The renderer's draw lists for meshes drawn with an animated skeleton (see DrawLists.h for the
// unskinned lists): per skeleton a group in each kind of list (solid,
// ambient, shadow; its index kept in the skeleton), per material a group, per technique the
// items, each the part's buffers with the highlight and linked changes new records carry. The
// blended parts of a skeleton go into one blended record of kind 2 per skeleton (created on
// first use, its depth key from the skeleton's position when the renderer sorts), chaining its
// sub-records (kind 0 blend, 1 blend with light, 2 fur) by index in DrawSkinBlendItems; each
// sub-record counts one more user of its material.
//
// Main thread only (drawing); skeletons, buffers and materials must stay alive until the lists
// are cleared (DrawListsClear clears these lists too).
#include "mesh/DrawLists.h"

namespace XN {
struct SkinItem {
  Color highlight;
  ShaderParamChanges *changes;
  const MeshRender *render;
};
struct SkinTechGroup {
  const void *tech;
  Memc<SkinItem> items;
};
struct SkinMaterialGroup {
  const Material *material;
  Memc<SkinTechGroup> techs;
};
struct SkinGroup {
  const AnimatedSkeleton *skel;
  Memc<SkinMaterialGroup> materials;
};
struct SkinBlendItem {
  Int kind;  // 0 blend, 1 blend with light, 2 fur
  const MeshPart *part;
  const Material *material;
  const void *tech;
  ShaderParamChanges *changes;
  Byte stencil;
  Color highlight;
  Int next;
};

extern Memc<SkinGroup> DrawListSkinSolid, DrawListSkinAmbient, DrawListSkinShadow;
extern Memc<SkinBlendItem> DrawSkinBlendItems;

// A new item of tech under material in skel's group of list slot (DRAW_LIST_SOLID,
// DRAW_LIST_AMBIENT or DRAW_LIST_SHADOW), with the renderer's highlight and linked changes.
SkinItem &DrawListAddSkin(const AnimatedSkeleton &skel, Int slot, const Material &material, const void *tech);
// A new sub-record of kind at the end of skel's blended record, with the renderer's blend
// stencil, highlight and linked changes.
SkinBlendItem &DrawListAddSkinBlend(const AnimatedSkeleton &skel, Int kind, const Material &material, const void *tech);
// Drawing (main thread), called by the stages of DrawLists.h. DrawListSkinned draws the list of
// slot for pass: per skeleton group its bone matrices (AnimatedSkeleton::setMatrix); per material
// its set for pass and cull mode; per technique begin; per item its changes (and in the solid
// pass its highlight), a commit when they changed (always in the shadow pass), its render (per
// bone split); restore sampler states. With clear the list is emptied and the skeletons' kept
// indices forgotten.
void DrawListSkinned(Int slot, DRAW_MATERIAL_PASS pass, Bool clear);
// A blended record of kind 2: the skeleton's bone matrices, then per sub-record its stencil mode,
// highlight and changes, the material for blending, begin and its render (kind 1: the set's entry
// of the current light, skipped when null); the first fur sub-record sets stencil 0, the material,
// begins and draws its shells (FurDraw, the detail from the root's matrix).
void DrawSkinBlendRecord(const BlendRecord &r);
// Gives back the sub-records' material uses and empties their pool.
void DrawSkinBlendItemsClear();
// Empties the skinned lists and forgets the indices kept in the skeletons (material uses of the
// sub-records given back).
void DrawListsSkinnedClear();
}  // namespace XN
