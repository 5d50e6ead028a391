#pragma once
// 3D Studio mesh files (".3ds"): the chunk tree of triangle objects, materials and the
// keyframer's object nodes.
//
// Every object node of the keyframer makes parts from the triangle object of its name (the last
// of that name), moved by the node's pivot: one part, or, when its faces carry material groups,
// one per material in ascending index (faces without a group first, index -1). Objects no node
// names are not in the mesh; a file without nodes gives a mesh without parts but its materials.
// Normals come from the smoothing groups (faces sharing a bit are smooth across their shared
// corners), a mirrored object (negative determinant) is turned back so its normals point out,
// and the mesh is turned into the engine's axes: (x, y, z) becomes (-x, z, -y), texture v
// becomes -v. Materials keep their diffuse colour and their texture, specular, opacity,
// reflection and bump maps (the bump map in IMPORT_SPARE_MAP0), resolved against the file's
// folder. 8-bit names read through the engine's 8-bit code page.
//
// Bad data reads nothing out of bounds: a chunk whose length is below its 6-byte header or runs
// past its parent ends that parent's walk; a count larger than its chunk's bytes ends the whole
// walk (a short read), with what was read so far used; faces naming missing vertices are
// dropped; chunks that do not fit (data before any object, a second vertex or face list,
// mapping coordinates whose count is not the vertex count) are passed over.
//
// Outputs as for Import (import/Import.h). False only when the file cannot be opened.
#include "memory/Memp.h"

namespace XN {
struct ImportMaterial;
struct Mesh;
class Str;

Bool Import3DS(const Str &name, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> part_materials);
}  // namespace XN
