#pragma once
// The renderer's draw lists, the adding side: mesh drawing queues each visible part here per
// material (or material combination) and technique, so the renderer sets every material once and
// begins every technique once for all its instances. The drawing side, which walks and empties
// the lists at the renderer's stages, comes with the renderer's pipeline; until then the lists
// are filled and cleared (DrawListsClear).
//
// Layout: instances live in pools and are chained by index within a technique group (-1 ends a
// chain); a material keeps the index of its group in each kind of list in draw_list (0 solid,
// forward and simple; 1 ambient; 2 plain; 3 shadow), a combination in its draw_list, so adding
// finds the group at once; a technique group is found by a backwards linear search. A blended
// record counts one more user of its material (draw_uses) until the lists are cleared.
//
// Main thread only (drawing); the records point at parts, buffers and materials that must stay
// alive until the lists are cleared.
#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "memory/Memc.h"

namespace XN {
struct Material;
struct MaterialComboData;
struct MeshPart;
class MeshRender;
struct ShaderParamChanges;

enum DRAW_LIST_SLOT : Int { DRAW_LIST_SOLID, DRAW_LIST_AMBIENT, DRAW_LIST_PLAIN, DRAW_LIST_SHADOW };

// Solid, multi-material and ambient instances, one pool.
struct DrawInstance {
  Byte stencil;     // stencil reference: 128 or 0
  Color highlight;
  const MeshPart *part;
  Matrix matrix;
  Vec vel, angVel;  // zero outside the velocity form
  ShaderParamChanges *changes;
  Int next;
};
// Plain instances (drawPlain).
struct DrawPlainInstance {
  const MeshPart *part;
  Matrix matrix;
  Int next;
};
// One technique (or forward set) of a group and its instance chain.
struct TechGroup {
  Int first, last;
  const void *tech;
};
struct MaterialGroup {
  Memc<TechGroup> techs;
  const Material *material;
};
struct ComboGroup {
  Memc<TechGroup> techs;
  MaterialComboData *combo;
};
struct ShadowItem {
  const MeshRender *render;
  Matrix matrix;
};
struct ShadowTechGroup {
  const void *tech;
  Memc<ShadowItem> items;
};
struct ShadowGroup {
  Memc<ShadowTechGroup> techs;
  const Material *material;
};
// Blended records: kind 0 blend (technique), 1 blend with light (BlendLightSet), 3 fur
// (technique, with velocity).
struct BlendRecord {
  Int kind;
  Flt key;  // signed distance from the camera plane, when the renderer sorts blended records
  const MeshPart *part;
  Byte stencil;  // the stencil mode: 2 or 0
  Color highlight;
  Vec vel;
  Matrix matrix;
  const Material *material;
  const void *tech;
  ShaderParamChanges *changes;
};

extern Memc<DrawInstance> DrawInstances;
extern Memc<DrawPlainInstance> DrawPlainInstances;
extern Memc<MaterialGroup> DrawListSolid, DrawListAmbient, DrawListPlain;
extern Memc<ComboGroup> DrawListMulti;
extern Memc<ShadowGroup> DrawListShadowGroups;
extern Memc<BlendRecord> DrawListBlend;

// A new instance at the end of the chain of tech in material's group of list slot (0 solid, 1
// ambient), or of the combination's group.
DrawInstance &DrawListAdd(const Material &material, Int slot, const void *tech);
DrawInstance &DrawListAdd(MaterialComboData &combo, const void *tech);
DrawPlainInstance &DrawListAddPlain(const Material &material, const void *tech);
ShadowItem &DrawListAddShadow(const Material &material, const void *tech);
// A blended record of kind for material (one more user of it).
BlendRecord &DrawListAddBlend(Int kind, const Material &material);
// Empties every list and pool, gives back the blended records' material uses and forgets the
// group indices kept in materials and combinations.
void DrawListsClear();
}  // namespace XN
