#pragma once
// Wavefront OBJ models and their MTL material libraries.
//
// ImportOBJ reads positions ("v"), texture coordinates ("vt", stored as (u, 1 - v)), normals
// ("vn", normalised), polygon faces ("f"), groups ("g") and material switches ("usemtl"), and
// the libraries named by "mtllib" (beside the OBJ file; an OBJ named without a folder looks
// beside the working directory). A command counts only from the first column of its line. Each
// group of faces becomes one part of the mesh's first level; groups open at "g" or at "usemtl"
// once the current group holds faces, so material switches with no face between them give one
// part with the last material. Convex four-corner faces stay quads, other polygons are cut
// into triangles by ear clipping. Corners get vertices (corners naming the same position, normal
// and texture coordinate share one), each part's vertices are then welded, and the finished mesh is mirrored in X (x negated, windings reversed) into
// the engine's axes. Parts without "vn" normals get smooth normals.
//
// Bad data reads nothing out of bounds: a face with a position index outside the positions read
// so far (0, negative, a later line or a number too large for an Int) is dropped; a texture or
// normal index out of range gives zeros; a face of fewer than three corners is dropped; a
// library that cannot be read adds no materials and every "usemtl" then gives -1. A comment
// naming the exporter "Luxology modo" (any letter case) sets flags on every material.
//
// Outputs as for Import (import/Import.h): each given one is emptied first; part_materials gets
// one entry per group, the material's index in materials or -1. False only when the file cannot
// be opened (outputs stay empty); a file without faces is true.
#include "memory/Memp.h"

namespace XN {
struct ImportMaterial;
struct Mesh;
class Str;

Bool ImportOBJ(const Str &name, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> part_materials);

// Appends the materials of an MTL file: "newmtl" starts one, then "Kd" (colour), "Ke"
// (ambient, the emitted colour), "Ks" (specular), "map_Kd", "map_Ke", "map_Ks" and "map_bump"
// ("-bm factor" before the file name is skipped) fill the last one; keywords match in any
// letter case, other lines are ignored. Then every material of the list, from the last to the
// first, has its texture names resolved against the MTL file's folder (ImportMaterial::fixPaths).
// A file that cannot be opened adds nothing (and resolves nothing).
void ImportMTL(const Str &name, Memp<ImportMaterial> materials);
}  // namespace XN
