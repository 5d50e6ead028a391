#pragma once
// The scene of an ASCII scene export (".ase") as read, before it becomes a mesh: materials with
// their sub-materials, and geometry objects with their lists as the file gives them. Indexes in
// the lists are kept as read; the mesh building checks them.
#include <vector>

#include "math/Matrix.h"
#include "mesh/ImportMaterial.h"
#include "string/Str8.h"

namespace XN {
struct ImportText;

struct AseMaterial {
  ImportMaterial material;
  Int index = -1;  // its position in the flattened list (AseNumberMaterials)
  std::vector<AseMaterial> subs;
};

struct AseFace {
  Int corner[3] = {0, 0, 0};  // vertex indexes, A, B and C
  Int mtl_id = 0;
};

struct AseObject {
  Int material = -1;  // index into the scene's top-level materials
  Str8 name;          // at most 255 characters
  Matrix matrix = Matrix().identity();
  std::vector<Vec> vtxs;
  std::vector<Vec> face_nrms;  // three per face, when the object has normals
  std::vector<Vec2> tverts;
  std::vector<AseFace> faces;
  std::vector<VecI> tfaces;
};

struct AseScene {
  std::vector<AseMaterial> materials;
  std::vector<AseObject> objects;
};

// Reads every material list, geometry object and group (groups flattened) of the text into
// scene. Keywords match in any letter case; others, and blocks not entered, are passed over.
// A quoted text is one token (braces inside it count for nothing); a brace that closes nothing
// at the top level is passed over; a file ending inside blocks ends them all. Groups and
// sub-materials nested deeper than 32 levels are passed over.
void ReadASE(const ImportText &text, AseScene &scene);

// Gives each material and, depth first after it, its sub-materials their flattened position,
// counting from 0 in list order.
void AseNumberMaterials(std::vector<AseMaterial> &materials);
}  // namespace XN
