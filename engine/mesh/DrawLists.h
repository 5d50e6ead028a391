#pragma once
// The renderer's draw lists: mesh drawing queues each visible part here per material (or
// material combination) and technique, and the renderer's stages draw the lists, so every
// material is set once and every technique begun once for all its instances.
//
// Layout: adding appends each instance to its pool in the order it comes, with its key (its
// list, its material or combination group, its technique); a material keeps the index of its
// group in each kind of list in draw_list (0 solid, forward and simple; 1 ambient; 2 plain; 3
// shadow), a combination in its draw_list, so adding finds the group at once and the groups stand
// in the order their first instances came. Drawing groups the instances first (DrawListsGroup):
// per group its techniques in the order their first instances came, chained through
// DrawTechGroups, each technique a range of the pool's order array holding its instances in the
// order they were added. A blended record counts one more user of its material (draw_uses) until
// the lists are cleared. Clearing keeps the containers' memory, so a frame that adds no more
// than an earlier one allocates nothing.
//
// Drawing: DrawListSolid, DrawListAmbient, DrawListShadow and DrawListBlend walk their lists in
// index order (the blend list from its last record to its first: far to near once sorted) and
// go through DrawListCalls for the material sets, technique begins and commits and the draws, so
// tests can count them; per instance they write the matrix, velocities, highlight, linked
// changes, stencil reference and "VtxHeightmap" (the last three only when they change). In the
// forward pipeline (Renderer.phase 1) every technique entry of the solid lists is a ForwardSet
// whose entry at Renderer.forwardLight is begun; a blended-with-light record begins its set's
// entry at Renderer.blendLightOffset; a null entry skips its group or record.
//
// The skinned lists (DrawListsSkinned.h) are drawn by the same stages, after the unskinned solid,
// ambient and shadow lists and in the blend walk. Fur records draw their shells through FurDraw
// (mesh/Fur.h). Cloths (mesh/DrawListCloth.h) are drawn after the skinned solid list.
//
// Main thread only (drawing); the records point at parts, buffers and materials that must stay
// alive until the lists are cleared.
#include "base/Installed.h"
#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "memory/Memc.h"

namespace XN {
struct AnimatedSkeleton;
struct Material;
struct MaterialComboData;
struct MeshPart;
class MeshRender;
class ShaderTech;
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
};
// Plain instances (drawPlain).
struct DrawPlainInstance {
  const MeshPart *part;
  Matrix matrix;
};
// What groups a queued instance: its list (a DRAW_LIST_SLOT, or DRAW_LIST_MULTI for the
// multi-material list), its group's index in that list and its technique (or forward set).
constexpr Int DRAW_LIST_MULTI = 4;
struct DrawKey {
  const void *tech;
  Int group, list;
};
// A pool's element: the instance and its key (adding hands out the instance alone).
template <typename I> struct DrawKeyed : I {
  DrawKey key;
};
// One technique (or forward set) of a group: its instances are count entries of the pool's order
// array from start. The techniques of a group are chained through DrawTechGroups by next.
struct TechGroup {
  Int start, count;
  const void *tech;
  Int next;
};
// A group's chain of techniques in DrawTechGroups (-1: none). Its first few techniques are also
// held here with their group indices, so finding one compares them all without walking the
// chain or branching on each (parts queued in turn rarely share a technique).
struct TechChain {
  static constexpr Int Near = 4;
  Int first = -1, last = -1;
  const void *tech[Near] = {};  // null: unused (a queued technique is never null)
  Int group[Near] = {};
};
struct MaterialGroup {
  TechChain techs;
  const Material *material;
};
struct ComboGroup {
  TechChain techs;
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

// An object that draws itself at a stage of the renderer: the application's own classes.
// drawStage is called for the object lists (below) it was added to; the blend methods for its
// blend records of kinds 4, 5 and 6.
class DrawObject {
 public:
  virtual ~DrawObject() = default;
  virtual void drawStage(Int list) { (void)list; }
  virtual void drawBlend0() {}
  virtual void drawBlend1() {}
  virtual void drawBlend2() {}
};

// Blended records: kind 0 blend (technique), 1 blend with light (BlendLightSet), 2 the blended
// parts of one animated skeleton (its sub-records in DrawSkinBlendItems, DrawListsSkinned.h; no
// material of its own), 3 fur (technique, with velocity), 4-6 a self-drawing object (object).
struct BlendRecord {
  Int kind;
  Flt key;  // signed distance from the camera plane, when the renderer sorts blended records
  const MeshPart *part;
  DrawObject *object;
  const AnimatedSkeleton *skel;  // kind 2
  Int first, last;               // kind 2: its sub-record chain
  Byte stencil;  // the stencil mode: 2 or 0
  Color highlight;
  Vec vel;
  Matrix matrix;
  const Material *material;
  const void *tech;
  ShaderParamChanges *changes;
};

extern Memc<DrawKeyed<DrawInstance>> DrawInstances;
extern Memc<DrawKeyed<DrawPlainInstance>> DrawPlainInstances;
// After DrawListsGroup: the technique groups of the solid, ambient, plain and multi-material
// lists, and the pools' instance indices in drawing order (per list, group and technique).
extern Memc<TechGroup> DrawTechGroups;
extern Memc<Int> DrawInstanceOrder, DrawPlainOrder;
extern Memc<MaterialGroup> SolidList, AmbientList, PlainList;
extern Memc<ComboGroup> MultiList;
extern Memc<ShadowGroup> ShadowList;
extern Memc<BlendRecord> BlendList;

// Self-drawing objects: nine lists. DrawObjectSolid is walked at the end of DrawListSolid,
// DrawObjectAmbient at the end of DrawListAmbient, the others by DrawListObjects at the stages
// of the renderer that own them.
enum DRAW_OBJECT_LIST : Int { DRAW_OBJECT_SOLID = 7, DRAW_OBJECT_AMBIENT = 8, DRAW_OBJECT_LISTS = 9 };
extern Memc<DrawObject *> DrawObjectLists[DRAW_OBJECT_LISTS];

// A new instance of tech in material's group of list slot (0 solid, 1 ambient), or in the
// combination's group.
DrawInstance &DrawListAdd(const Material &material, Int slot, const void *tech);
DrawInstance &DrawListAdd(MaterialComboData &combo, const void *tech);
DrawPlainInstance &DrawListAddPlain(const Material &material, const void *tech);
ShadowItem &DrawListAddShadow(const Material &material, const void *tech);
// A blended record of kind for material (one more user of it; null for kind 2).
BlendRecord &DrawListAddBlend(Int kind, const Material *material);
// A blended record of kind 4, 5 or 6 for object, with the renderer's sort key from pos.
void DrawListAddObject(Int kind, DrawObject &object, const Vec &pos);
// Empties every list and pool, gives back the blended records' material uses, forgets the group
// indices kept in materials and combinations and clears Renderer.fur and blendNeedsLight.
void DrawListsClear();

// What the drawing side does through: the base sets the material for its pass and the cull mode
// (material), begins or commits the technique (commitImages: its changed textures, between fur
// shells), and binds and draws a whole render, split by bones when it has bone splits (draw).
// Tests install recorders.
enum DRAW_MATERIAL_PASS : Byte { DRAW_PASS_SOLID, DRAW_PASS_AMBIENT, DRAW_PASS_SHADOW, DRAW_PASS_BLEND };
struct DrawListCalls {
  virtual ~DrawListCalls() = default;
  virtual void material(const Material &m, DRAW_MATERIAL_PASS pass);
  virtual void multiMaterials(const Material *const (&m)[3]);  // slots 0-2; culls when all of them do
  virtual void begin(ShaderTech &tech);
  virtual void commit(ShaderTech &tech);
  virtual void commitImages(ShaderTech &tech);
  virtual void draw(const MeshRender &render);
};
extern Installed<DrawListCalls> DrawListDevice;

// The renderer's setters for what new records carry.
void SetDrawHighlight(const Color &c);
void SetDrawMask(UInt mask);
void SetDrawStencilSolid(Bool on);  // reference 128 or 0
void SetDrawStencilBlend(Bool on);  // stencil mode 2 or 0
void SetDrawVariation(Int i);       // SetVariation
void SetBlendAlphaMode(Int mode);
void SetBehindBias(Flt bias);       // the main shader's "BehindBias"
// Writes "Highlight" (channels / 255) unless c is the colour last written; true when written.
Bool SetHighlightParam(const Color &c);
// Writes "VtxHeightmap" unless value is the one last written.
void SetVtxHeightmapParam(Flt value);
// Forgets the last written values (the next writes happen), as after the parameters changed
// behind the lists' back (a new main shader).
void ForgetDrawParams();

// Groups the pools' instances again when any was added since the last grouping; the drawing
// functions call it first.
void DrawListsGroup();
// Draw the lists; with clear the lists are emptied and their kept indices reset, without they
// stay for another pass. DrawListShadow always empties its lists.
void DrawListSolid(Bool clear);
void DrawListAmbient(Bool clear);
void DrawListShadow();
void DrawListBlend(Bool clear);
// Sorts the blend list ascending by key, equal keys in the order they were added (a frame draws
// the same way whatever the heap's layout), NaN keys after all others: the list is drawn from its
// end, so a record at no known distance is drawn first, behind everything.
void DrawListBlendSort();
// Calls drawStage(list) of every object of list (0-8), then empties it when asked.
void DrawListObjects(Int list, Bool clear);
// With the renderer's early-Z technique: depth on, one matrix, begin it (EarlyZEnd restores the
// sampler states). ShadowTechBegin does the same with its shadow technique.
void EarlyZBegin();
void EarlyZEnd();
void ShadowTechBegin();
}  // namespace XN
