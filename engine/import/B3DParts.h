#pragma once
// The mesh parts of a Blitz3D model as read (import/B3DModel.h), for ImportB3D: every mesh of
// every node (depth first, in file order) gives one part per triangle group that keeps a
// triangle, named after the node, holding the group's triangles that name vertices the mesh has
// and the vertices they use, in the mesh's order: positions placed by the node's world matrix,
// normals turned by its normalised axes (computed when the mesh has none), the first two
// coordinate sets (swapped when the group's brush's first texture uses the second set and its
// second texture does not) and, for a mesh with bones, the vertices' weights packed four to a
// vertex.
#include "memory/Memp.h"

namespace XN {
struct B3DModel;
struct ImportBoneBytes;
struct Mesh;
struct Skeleton;

// Adds the parts to mesh, the weights packed against skeleton (the bones as built, which the
// weights name) and their bone bytes renumbered by renumber. When want_part_materials, each part's
// brush goes to part_materials (-1 when the group names none the model has).
void CreateB3DParts(const B3DModel &model, const Skeleton &skeleton, const ImportBoneBytes &renumber, Mesh &mesh, Memp<Int> part_materials,
                    Bool want_part_materials);
}  // namespace XN
