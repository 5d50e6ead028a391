#pragma once
// MeshBase: the CPU-side geometry of one mesh part, so far in the form the geometry code needs:
// a vertex set and three element sets (edges, triangles, quads), each a count and a row of
// optional parallel arrays. The flag bits below name the arrays; which arrays a record has is
// told only by which pointers are set (flag()). A non-null array holds exactly its group's count
// of elements; a group of count 0 (or less) has no arrays, whatever was asked.
//
// The record owns its arrays (engine allocator) and frees them when destroyed; it is never
// copied by assignment. Not shared between threads while it changes. Out of memory stops the
// program as every allocation does.
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
enum MeshFlag : UInt {
  VERTEX_POSITION = 0x1,
  VERTEX_NORMAL = 0x2,
  VERTEX_TANGENT = 0x4,
  VERTEX_BINORMAL = 0x8,
  VERTEX_UV0 = 0x10,
  VERTEX_UV1 = 0x20,
  VERTEX_BONES = 0x40,
  VERTEX_WEIGHTS = 0x80,
  VERTEX_SIZE = 0x100,
  VERTEX_DUPLICATE = 0x200,
  EDGE_VERTICES = 0x400,
  EDGE_FACES = 0x800,
  EDGE_NORMAL = 0x1000,
  EDGE_FLAG = 0x2000,
  EDGE_ID = 0x4000,
  TRI_VERTICES = 0x8000,
  TRI_ADJ_FACES = 0x10000,
  TRI_ADJ_EDGES = 0x20000,
  TRI_NORMAL = 0x40000,
  TRI_FLAG = 0x80000,
  TRI_ID = 0x100000,
  QUAD_VERTICES = 0x200000,
  QUAD_ADJ_FACES = 0x400000,
  QUAD_ADJ_EDGES = 0x800000,
  QUAD_NORMAL = 0x1000000,
  QUAD_FLAG = 0x2000000,
  QUAD_ID = 0x4000000,
  VERTEX_MATERIAL = 0x8000000,
  VERTEX_POSITION2 = 0x10000000,
  VERTEX_COLOR = 0x20000000,
  VERTEX_FLAG = 0x40000000,
  VERTEX_UV2 = 0x80000000,

  VERTEX_ALL = 0xF80003FF,
  EDGE_ALL = 0x7C00,
  TRI_ALL = 0x1F8000,
  QUAD_ALL = 0x7E00000,
  MESH_CORE = 0x208401,       // what every create adds: positions and the three index arrays
  MESH_ADJACENCY = 0xC30A00,  // arrays holding indices into the record other than vertex indices
  MESH_IDS = 0x4104000,
};

struct MeshBase {
  Int vertexCount = 0;
  Vec *position = nullptr;
  Vec *normal = nullptr;
  Vec *tangent = nullptr;
  Vec *binormal = nullptr;
  Vec *position2 = nullptr;
  Vec2 *uv0 = nullptr;
  Vec2 *uv1 = nullptr;
  Vec2 *uv2 = nullptr;
  Color *color = nullptr;
  VecB4 *material = nullptr;
  VecB4 *bones = nullptr;
  VecB4 *weights = nullptr;
  Flt *size = nullptr;
  Byte *vertexFlag = nullptr;
  Int *duplicate = nullptr;

  Int edgeCount = 0;
  VecI2 *edgeVertices = nullptr;
  VecI2 *edgeFaces = nullptr;
  Vec *edgeNormal = nullptr;
  Byte *edgeFlag = nullptr;
  Int *edgeId = nullptr;

  Int triCount = 0;
  VecI *triVertices = nullptr;
  VecI *triAdjFaces = nullptr;
  VecI *triAdjEdges = nullptr;
  Vec *triNormal = nullptr;
  Byte *triFlag = nullptr;
  Int *triId = nullptr;

  Int quadCount = 0;
  VecI4 *quadVertices = nullptr;
  VecI4 *quadAdjFaces = nullptr;
  VecI4 *quadAdjEdges = nullptr;
  Vec *quadNormal = nullptr;
  Byte *quadFlag = nullptr;
  Int *quadId = nullptr;

  MeshBase() = default;
  MeshBase(const MeshBase &) = delete;
  MeshBase &operator=(const MeshBase &) = delete;
  ~MeshBase() { del(); }

  // Frees every array, sets the four counts (not validated) and includes flag | MESH_CORE. The
  // new arrays are not initialised.
  MeshBase &create(Int vtxs, Int edges, Int tris, Int quads, UInt flag);
  // Allocates every array named by flag that is absent, for its group's count (none for a count
  // of 0 or less); present arrays stay as they are.
  MeshBase &include(UInt flag);
  // Frees the named arrays that are present; then a group left without arrays gets count 0.
  MeshBase &exclude(UInt flag);
  MeshBase &del() { return exclude(0xFFFFFFFF); }  // all zero again
  UInt flag() const;  // the bits of the present arrays

  // Merges vertices equal within pos_eps per position coordinate (inclusive) whose components
  // named in flag also agree: normals, tangents and binormals with a dot product of at least
  // nrm_cos, second positions, texture coordinates and sizes within 3.5e-5, colours, materials,
  // bones, weights and vertex flags exactly. The earliest vertex of each equal group stays with
  // its data; edges and faces are renumbered to it. Triangles and edges whose corners merge are
  // dropped; a quad with merged corners becomes the first of its corner triples (X, Y, W),
  // (X, Y, Z), (Y, Z, W), (Z, W, X) that keeps three corners, carrying its normal, flag and id
  // (-1 without quad ids), or is dropped. With remove_degenerate, triangles with no area (a
  // corner within 3.5e-5 of the line through the others) are dropped too. The result has no
  // duplicate map and no adjacency arrays. A pos_eps that is negative or not a number changes
  // nothing.
  MeshBase &weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate);
};
}  // namespace XN
