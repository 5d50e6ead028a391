#pragma once
// COLLADA 1.4 documents (".dae"): meshes with their materials, the skeleton of their joints and
// one animation sampled from the document's channels.
//
// The document is read into import/ColladaDocument.h's records; nodes become joints when they
// are typed "JOINT", named by a skin or animated above content (import/ColladaBuild.h); the
// skeleton has one bone per joint (ordered parents first, classified by name); every geometry
// and controller instance gives one part per primitive element, placed by its node or posed by
// its skin, skinned, welded, with texture v negated; each document material gives one
// ImportMaterial (diffuse colour, the specular level in all three components or else the
// specular colour, cull unless double-sided, the diffuse, transparent, specular-level and bump
// images as colour, alpha, specular and normal maps resolved against the file's folder). End
// bones named "... Nub" are removed. Then the unit: a "meter" of at least 0.001 other than 1
// scales the mesh, skeleton and animation by it. Then the axes: "Y_UP" mirrors x; "Z_UP", and a
// document that names no up axis, turn (x, y, z) into (-x, z, -y); "X_UP" stays.
//
// Bad data reads nothing out of bounds: indexes in "p", "v" and "vcount" outside what they index
// (negative ones included) read zeros or are passed over; a polylist whose "vcount" runs past
// "p" ends where "p" does; polygons of fewer than three corners make no triangle; references
// that name nothing (or, through newparams, themselves) resolve to nothing.
//
// Outputs as for Import (import/Import.h): each given one is emptied first; mesh, skeleton and
// animation may be null; part_materials gets one entry per part, the material's index in
// materials or -1. False, with the outputs left empty, when the file cannot be read as XML, has
// no "COLLADA" root, or holds more than 254 joints (or a skin naming more than 254): bone
// references are bytes. A document without anything usable is true.
#include "import/ImportOutputs.h"

namespace XN {

Bool ImportCOLLADA(const Str &name, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials,
                   Memp<Int> part_materials);
}  // namespace XN
