/*
 * Starts every output with stale content, so that empty() being true after import() shows that the
 * import cleared them, not that they were never filled.
 */
#pragma once
// Every output of an FBX import, each holding something beforehand that the import must clear.
#include "animation/Skeleton.h"
#include "import/ImportFBX.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"

namespace XNTest {
struct FBXImportOutputs {
  XN::Mesh mesh;
  XN::Skeleton skeleton;
  XN::Memc<XN::ImportAnimation> animations;
  XN::Memc<XN::ImportMaterial> materials;
  XN::Memc<XN::Int> parts;

  FBXImportOutputs() {
    mesh.New().base.createGrid(2, 2, 0);
    skeleton.bones.New().setName("old");
    animations.New().name = u"old";
    materials.New();
    parts.New() = 7;
  }
  // False right after construction. Checks only the parts of the mesh and the bones of the
  // skeleton, so anything else left in those two goes unnoticed.
  XN::Bool empty() const { return mesh.parts.empty() && !skeleton.bones.elms() && !animations.elms() && !materials.elms() && !parts.elms(); }
  // Clears nothing itself, so a second call hands the library whatever the first one left.
  XN::Bool import(XN::FBXLibrary &library, const XN::Str &name) { return library.import(name, &mesh, &skeleton, animations, materials, parts); }
};
}  // namespace XNTest
