#pragma once
// Import: one entry point that turns a model, skeleton, animation or material file into engine
// objects. Only the file's extension decides how it is read (import/ImportRows.h): the engine's
// own mesh, skeleton, animation and material files are loaded as they are, the interchange
// formats go to their importers. Nothing in the programs calls it; tools and applications do.
//
// Outputs are all optional. The mesh and skeleton are not wanted when null. A Memp list is not
// wanted when it is a plain array holding nothing (Memp's default); a list referring to a
// container is wanted. Every given output is emptied first (Mesh::del, Skeleton::del,
// Memp::clear), so a plain array holding elements stops the program with the container
// message ("'Memp.clear' does not support PTR mode"): callers pass containers.
//
// The result is false when the extension has no reader, when an output the format needs is
// not given ("skel" without a skeleton, "anim" without animations, "mtrl" without materials, a
// mesh file without a mesh) or when the reader fails; nothing is reported to the user or the
// log. Outputs cleared at the start stay cleared when no reader runs; a reader that fails late
// may leave partial contents. part_materials gets one entry per part of the mesh's first level:
// the index of the part's material in materials, or -1. Not shared between threads: a mesh or
// material read may load into the program-wide caches.
#include "memory/Memp.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"

namespace XN {
struct Mesh;
struct Skeleton;

Bool Import(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
            Memp<Int> part_materials);

// Empties every output given (Mesh::del, Skeleton::del, Memp::clear), as Import does first.
void ImportClear(Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials, Memp<Int> part_materials);

// Whether a list output is wanted: anything but a plain array holding no elements.
template <typename T> Bool ImportWanted(const Memp<T> &list) { return list.mode() != MempMode::PTR || list.elms(); }
}  // namespace XN
