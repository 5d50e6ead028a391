/*
 * Picks a reader by file extension from one table and runs it on outputs that were emptied
 * beforehand. Import packs its arguments into an ImportRequest, and the small row functions unpack
 * only what their importer takes, so importers with different parameters fit one table. Rows
 * flagged true belong to readers that fill a single animation; for them Import adds an element to
 * the list before the call and removes it afterwards if it stayed empty.
 */
#include "import/Import.h"

#include "animation/Skeleton.h"
#include "import/Import3DS.h"
#include "import/ImportASE.h"
#include "import/ImportB3D.h"
#include "import/ImportBVH.h"
#include "import/ImportCOLLADA.h"
#include "import/ImportFBX.h"
#include "import/ImportMS3D.h"
#include "import/ImportOBJ.h"
#include "import/ImportPSK.h"
#include "import/ImportRows.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"

namespace XN {
static Bool ImportOBJRow(const ImportRequest &r) { return ImportOBJ(r.name, r.mesh, r.materials, r.part_materials); }
static Bool ImportASERow(const ImportRequest &r) { return ImportASE(r.name, r.mesh, r.materials, r.part_materials); }
static Bool Import3DSRow(const ImportRequest &r) { return Import3DS(r.name, r.mesh, r.materials, r.part_materials); }
// Takes the whole animation list and adds to it itself, so its row asks for no slot.
static Bool ImportFBXRow(const ImportRequest &r) { return ImportFBX(r.name, r.mesh, r.skeleton, r.animations, r.materials, r.part_materials); }
static Bool ImportCOLLADARow(const ImportRequest &r) {
  return ImportCOLLADA(r.name, r.mesh, r.skeleton, r.animation, r.materials, r.part_materials);
}
static Bool ImportB3DRow(const ImportRequest &r) { return ImportB3D(r.name, r.mesh, r.skeleton, r.animation, r.materials, r.part_materials); }
static Bool ImportMS3DRow(const ImportRequest &r) { return ImportMS3D(r.name, r.mesh, r.skeleton, r.animation, r.materials, r.part_materials); }
// The mesh and material outputs aren't passed on, so they stay empty as ImportClear left them.
static Bool ImportBVHRow(const ImportRequest &r) { return ImportBVH(r.name, r.skeleton, r.animation); }
static Bool ImportPSKRow(const ImportRequest &r) { return ImportPSK(r.name, r.mesh, r.skeleton, r.materials, r.part_materials); }
static Bool ImportPSARow(const ImportRequest &r) { return ImportPSA(r.name, r.skeleton, r.animations); }

// Matched from the first row down; the first row naming the extension decides.
static ImportRow ImportTable[] = {
    {"mesh", ImportEngineMesh, false},
    {"mshb", ImportEngineMesh, false},
    {"mshr", ImportEngineMesh, false},
    {"mshg", ImportEngineMesh, false},
    {"skel", ImportEngineSkeleton, false},
    {"anim", ImportEngineAnimation, false},
    {"mtrl", ImportEngineMaterial, false},
    {"dae", ImportCOLLADARow, true},
    {"b3d", ImportB3DRow, true},  // Blitz3D
    {"ms3d", ImportMS3DRow, true},  // MilkShape 3D
    {"bvh", ImportBVHRow, true},  // Biovision motion capture
    {"fbx", ImportFBXRow, false},
    {"ase", ImportASERow, false},  // 3ds Max ASCII export
    {"obj", ImportOBJRow, false},
    {"3ds", Import3DSRow, false},
    {"psk", ImportPSKRow, false},  // Unreal skeletal mesh
    {"psa", ImportPSARow, false},  // Unreal skeletal animations
};

// The pointer leads into the static table itself, so it stays valid, and a change made through it
// affects later imports.
ImportRow *ImportRowFind(const Str &extension) {
  if (!extension.length()) return nullptr;
  for (ImportRow &row : ImportTable)
    if (!Compare(extension, row.extension)) return &row;
  return nullptr;
}

// An animation with nothing in it: no bone tracks, no events, no root keys.
static Bool ImportAnimationEmpty(const ImportAnimation &a) {
  return !a.animation.bones.elms() && !a.animation.events.elms() && a.animation.keys.empty();
}

void ImportClear(Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  if (skeleton) skeleton->del();
  animations.clear();
  materials.clear();
  part_materials.clear();
}

Bool Import(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
            Memp<Int> part_materials) {
  ImportClear(mesh, skeleton, animations, materials, part_materials);
  const ImportRow *row = ImportRowFind(PathExtension(name));
  if (!row || !row->reader) return false;
  // The list was just cleared, so the slot is its element 0. It is null when the row needs none or
  // the caller doesn't want animations.
  ImportAnimation *slot = row->animationSlot && ImportWanted(animations) ? &animations.New() : nullptr;
  // The braces fill the request by position, so this order has to match the fields of
  // ImportRequest.
  if (!row->reader(ImportRequest{name, mesh, skeleton, slot, animations, materials, part_materials})) return false;
  // A "dae" file without motion thus gives an empty list instead of one blank animation.
  if (row->animationSlot && animations.elms() && ImportAnimationEmpty(*animations[0])) animations.clear();
  return true;
}
}  // namespace XN
