#pragma once
// ASCII scene exports (".ase"): materials with their sub-materials, and geometry objects.
//
// Materials come out flattened, each followed depth first by its sub-materials (A, A1, A2, B),
// with their diffuse colour, opacity (1 - transparency), shine (all three specular
// components), two-sided flag and their diffuse, specular, opacity and bump maps resolved
// against the file's folder; a generic map fills the colour map (the bump map's generic map the
// normal map) only while that is empty. Every geometry object, also inside groups, gives a part
// named as its node, each face a vertex per corner, welded; normals from the file (turned by the
// node's axes and normalised) or, without them, computed; positions as stored. An object whose
// material has sub-materials is split by the faces' material ids, in ascending id order, into
// unnamed parts whose material is the sub-material of that id, or the material itself for an id
// that names none. The mesh is turned into the engine's axes: (x, y, z) becomes (-x, z, -y),
// texture v becomes -v.
//
// part_materials gets one entry per part: the material's position in the flattened list, the
// same whether or not the list itself is asked for; -1 for a part whose material reference
// names no material (then no split either).
//
// Bad data reads nothing out of bounds: faces naming vertices outside the object's list are
// dropped; texture faces naming texture vertices outside theirs, or beyond the faces, are
// ignored (those corners keep zero coordinates); normals outside a known face or beyond its
// third corner are ignored; unbalanced braces end blocks at the file's end.
//
// Outputs as for Import (import/Import.h). False only when the file cannot be opened.
#include "memory/Memp.h"

namespace XN {
struct ImportMaterial;
struct Mesh;
class Str;

Bool ImportASE(const Str &name, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> part_materials);
}  // namespace XN
