#pragma once
// A Blitz3D model as read from its chunks ("BB3D", import/B3DRead.cpp), before ImportB3D turns
// it into engine objects (import/ImportB3D.cpp): textures, brushes and the node tree with each
// node's meshes, bone weights, key frames and animation timing. The large lists (vertices,
// triangles, bone weights) stay where they lie in the file's bytes, which the model points into,
// so they are decoded once, where they are used. Indexes are kept as the file gives them and
// checked where they are used. Owned by the import call.
#include <memory>
#include <vector>

#include "import/ImportBytes.h"
#include "math/Matrix.h"
#include "math/Quaternion.h"
#include "math/Vec4.h"
#include "string/Str8.h"

namespace XN {

struct B3DTexture {
  Str8 name;
  Bool alpha = false;      // flags bit 1
  Bool second_uv = false;  // flags bit 16: the texture uses the second coordinate set
  // How much the name looks like a light map: 10 for "lightmap", 2 for "light", 1 each for
  // "lm", "li" and "map" (any letter case).
  Int kind = 0;
};

struct B3DBrush {
  Str8 name;
  Vec4 color = Vec4(1, 1, 1, 1);
  Flt shininess = 0;
  Bool cull = true;          // fx bit 4 clear
  Bool full_bright = false;  // fx bit 0
  std::vector<Int> textures;  // valid texture indexes, the colour map's first
};

// count records of the given size from data, in the file's bytes.
struct B3DRecords {
  const Byte *data = nullptr;
  Int count = 0;
};

struct B3DTris {
  Int brush = -1;
  B3DRecords tris;  // three vertex indexes each, as read
  VecI tri(Int i) const {
    const Byte *p = tris.data + Long(i) * 12;
    return VecI(Int(ImportU32(p)), Int(ImportU32(p + 4)), Int(ImportU32(p + 8)));
  }
};

// A mesh's vertex records: position, then the normal, colour and coordinate sets its flags give.
struct B3DVertices {
  B3DRecords records;
  Long stride = 0;
  Long normal = -1;       // the normal's offset in a record, -1 without normals
  Long uv[2] = {-1, -1};  // the first two coordinate sets' offsets, -1 for a set the mesh lacks
  Int uv_values = 0;      // of each set's values, the first two are coordinates (0 to 2)
  Int count() const { return records.count; }
  const Byte *at(Int v) const { return records.data + Long(v) * stride; }
  Vec position(Int v) const { return ImportVec(at(v)); }
  Vec normalOf(Int v) const { return ImportVec(at(v) + normal); }
  Vec2 coordinates(Int v, Int set) const {
    const Byte *p = at(v) + uv[set];
    return Vec2(uv_values >= 1 ? ImportF32(p) : 0, uv_values >= 2 ? ImportF32(p + 4) : 0);
  }
};

struct B3DNode;
struct B3DMesh {
  Bool has_normals = false;
  Int uv_sets = 0;  // coordinate sets per vertex (0 to 8)
  Int brush = -1;
  B3DVertices vertices;
  std::vector<B3DTris> groups;
  std::vector<std::pair<Byte, const B3DNode *>> bones;  // (parent bone, node) in bone order
};

struct B3DKey {
  Int frame = 0;
  Vec pos = Vec(0, 0, 0);
  Quaternion rot = Quaternion(0, 0, 0, 1);
};
struct B3DKeys {
  Bool has_pos = false, has_scale = false, has_rot = false;
  std::vector<B3DKey> keys;
};
struct B3DAnim {
  Int flags = 0, frames = 0;
  Flt fps = 0;
};

struct B3DNode {
  Str8 name;
  Bool is_bone = false;
  Byte bone = 255;  // the node's index in its mesh's bone list, 255 for none
  Matrix local, world;
  const B3DNode *parent = nullptr;
  std::vector<B3DMesh> meshes;
  std::vector<B3DRecords> weights;  // a bone's (vertex, weight) records of 8 bytes, per "BONE" chunk
  std::vector<B3DKeys> keys;
  std::vector<B3DAnim> anims;
  std::vector<std::unique_ptr<B3DNode>> children;
};
using B3DNodes = std::vector<std::unique_ptr<B3DNode>>;

struct B3DModel {
  std::vector<B3DTexture> textures;
  std::vector<B3DBrush> brushes;
  B3DNodes roots;
};

// Reads the file's bytes into model, which points into them (they must outlive it). False when
// they do not begin with "BB3D". Chunks are read up to the end of the file: a chunk whose length
// is negative or runs past its parent (the file for the top chunks) ends the whole reading, a
// record that does not fit in its chunk ends that chunk, nodes nested deeper than 128 are passed
// over; what was read before stays.
Bool ReadB3D(ImportBytes &bytes, B3DModel &model);
}  // namespace XN
