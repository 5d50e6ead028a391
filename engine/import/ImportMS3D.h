#pragma once
// MilkShape 3D models (".ms3d"): the binary file of version 4 with its optional trailing
// sections (import/MS3DModel.h), read from the disk only, never from the archives.
//
// Parts: one per group, in order, named after it, each triangle with its own three corners
// (position, corner normal, texture coordinate) and then welded; part_materials gets the group's
// material, -1 when it names none. With joints every corner is skinned: the vertex's bone id
// fully, or, when the vertex extras give weights, its bone id and the three extra ids by those
// percentages (the fourth taking what is left); ids the joints do not have are dropped.
// Skeleton: one bone per joint along the joint's x axis with its y axis as up, ordered parents
// first; end bones named "...Nub" without children are removed. Animation: fps and length from
// the file, rotation and position keys per joint relative to the parent bone, in seconds; joints
// without keys are left out. Materials: name, diffuse colour with the transparency as alpha,
// specular and emissive colours, the texture as colour map and the alpha map, resolved against
// the file's folder. Mesh, skeleton and animation are mirrored in x from the file's
// right-handed space into the engine's; bone shapes and classifications are made after that.
// 8-bit names read through the engine's 8-bit code page.
//
// Outputs as for Import (import/Import.h). False, with every output empty, when the file cannot
// be read, is not "MS3D000000" version 4, is cut short or holds counts larger than its bytes,
// has more than 254 joints or joints whose parents form a loop. Triangles naming missing
// vertices and group entries naming missing triangles are dropped.
#include "import/ImportOutputs.h"

namespace XN {

Bool ImportMS3D(const Str &name, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials, Memp<Int> part_materials);
}  // namespace XN
