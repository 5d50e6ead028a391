#pragma once
// The skeletal exports of the Unreal engine family: PSK, a skinned mesh with its skeleton and
// materials, and PSA, the animations made for such a skeleton (section files, import/PSKFile.h).
// Both hand data back in the engine's axes: (x, y, z) of the file becomes (-x, z, -y).
//
// ImportPSK: the points, wedges (a point with a texture coordinate and a material), faces (three
// wedges and a material), materials, bones and raw weights. The mesh gets one part per material
// index from 0 to the largest used (part n the faces of material n, possibly none) and
// part_materials n for part n; vertices are welded and get smooth normals across coincident
// positions, the first texture coordinates as stored, and up to four bone influences per point
// (PackBoneWeights; the bone bytes follow the parent-first order of the skeleton). Its bone map
// names the skeleton's bones, the mesh keeps no skeleton pointer. Materials are named as their
// records; their colour textures come from the exporter's side file
// "<folder>/X_ModelInfo_<model name>.LOG" (found in any letter case): after its line starting
// "= materials =", each line holding "* Index:" starts the next material and a line holding
// "Original Bitmap:" gives its colour map, the text after it up to a following "Path:", without
// the blanks around it (all searches ignore case); a missing side file leaves the materials
// without textures. Texture names are then resolved against the model's folder. Nub bones are
// removed (import/RemoveNubBones.h). The skeleton comes out ordered parents first, classified
// and with bone shapes.
//
// Bad data: wedges naming missing points and faces naming missing wedges are dropped, and so are
// weights naming missing points or bones; a bone after the first whose parent is outside the
// bones, more than PSKMaxBones bones, a section with records of another size or more records
// than the file holds, and a file cut short make the import false. False leaves every output
// empty, as it is when the file cannot be opened.
//
// ImportPSA: the bones, then per animation its name, rate, track time and range of raw frames
// in the keys section (one key per bone of the animation per frame). Each animation gets one key
// set per skeleton bone named as the bone, an orientation and a position key per frame relative
// to the bone's rest pose, key times in seconds (each frame lasts the previous key's time value
// divided by the rate; a track time above 0 sets the length), fps the rate; bones without keys
// are left out. The skeleton comes out as ImportPSK's (nub bones removed together with their
// tracks when the skeleton is asked for). An animation whose frames pass the keys section, and
// the conditions above, make the import false with the outputs empty.
//
// Outputs as for Import (import/Import.h): each given one is emptied first. Nothing is reported.
#include "import/ImportOutputs.h"

namespace XN {

Bool ImportPSK(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportMaterial> materials, Memp<Int> part_materials);
Bool ImportPSA(const Str &name, Skeleton *skeleton, Memp<ImportAnimation> animations);
}  // namespace XN
