#pragma once
// Blitz3D models (".b3d"): the chunked "BB3D" file of textures, brushes and a node tree whose
// nodes carry meshes, bones with their vertex weights, key frames and animation timing. The
// file's axes are the engine's; node transforms are baked into the geometry.
//
// Parts: every mesh of every node (depth first, in file order) gives one part per triangle
// group, named after the node, with the mesh's vertices that its triangles use, placed by the
// node's world matrix (a parent's scale reaches its children); part_materials gets the group's
// brush (-1 when it names none). A group whose brush's first texture uses the second coordinate
// set gets its two sets swapped. Missing normals are computed.
// Skeleton: the bones of the first mesh (depth first) that has bones, one per bone node, along
// the node's y axis with its -z axis as up, ordered parents first; the vertices' bone weights
// are packed four to a vertex. Animation: the rotation and position keys of those bones
// relative to their parent bones, in seconds by the fps of the first "ANIM" found from the
// first bone up through its parents (60 when it gives 0; key times stay in frames and fps 0
// without one); bones without keys are left out. Materials: one per brush (colour, shininess as
// specular, full bright as emissive, fx 16 turning culling off, the first texture as colour map
// and the second as light map, ordered so that a texture named like a light map comes second,
// an alpha texture making the material blended with alpha 0.9), resolved against the file's
// folder. 8-bit names read through the engine's 8-bit code page.
//
// Bad data reads nothing out of bounds: a chunk whose length is negative or runs past its
// parent ends the reading (what was read is used); triangles naming missing vertices, weights
// of missing vertices and texture ids out of range are dropped. The file is read through the
// archives first, then the disk.
//
// Outputs as for Import (import/Import.h). False, with every output empty, when the file cannot
// be read, does not begin with "BB3D", or its skeleton would have more than 254 bones.
#include "import/ImportOutputs.h"

namespace XN {

Bool ImportB3D(const Str &name, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials, Memp<Int> part_materials);
}  // namespace XN
