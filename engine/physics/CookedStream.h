#pragma once
// Cooked collision geometry in our own byte streams, and the one parser that reads them back.
// All numbers are little-endian u32 unless said otherwise; every stream starts with u32
// 0x0153584E and a 4-character tag.
//
// Written forms (the current ones):
// - triangle mesh: "MESH", 12, flags (8 when indices are 16-bit), 0, vertex count, triangle
//   count, the positions (3 x f32), the indices (3 per triangle, 16- or 32-bit);
// - convex hull: "CVXM", 13, 0, 0x01454349 "CLHL" 7, 0x01454349 "CVHL" 7, vertex count (1 to
//   256), 0, polygon count, index byte count, the positions, one 20-byte record per polygon
//   (plane normal and d as f32, u16 offset into the index bytes, byte corner count, byte 0),
//   the index bytes (vertex numbers of the polygons' corners in winding order).
// Read forms: those, "MESH" 1 (flags, 12 skipped bytes, counts; indices 8-bit with flag 8,
// 16-bit with 0x10, else 32-bit), "MESH" 9 (as 12; 8-bit indices with flag 4), "CVXM" 3
// (triangles of 8-bit indices) and "CVXM" 13 with "CLHL" 6 (2 bytes before the polygons).
//
// The parser checks everything against the bytes present in 64-bit arithmetic before it
// allocates: counts of 0 or less, hull vertex counts outside 1 to 256, a stream shorter than
// its counts, indices at or above the vertex count, polygon ranges beyond the index bytes and
// non-finite positions reject the data (false, the record left empty). Any thread.
#include <cstddef>

#include "base/Types.h"
#include "math/Vec.h"
#include "memory/Mems.h"

namespace XN {
struct MeshBase;
namespace Backend {
struct OutputStream;
}

constexpr UInt CookedMagic = 0x0153584E;
constexpr Int CookedHullVertexMax = 256;

// One polygon of a cooked hull as stored: 20 bytes.
struct CookedPolygon {
  Vec normal;
  Flt d;         // Dot(normal, x) + d = 0 on the plane
  UShort first;  // offset of its first corner in the index bytes
  Byte count;    // corners
  Byte unused;
};
static_assert(sizeof(CookedPolygon) == 20 && offsetof(CookedPolygon, first) == 16 && offsetof(CookedPolygon, count) == 18);

// Cooked geometry read back: a hull (type 2) as polygons over index bytes, a triangle mesh (type
// 3) as 16- or 32-bit indices. Triangles of older hull forms become 3-corner polygons; 8-bit
// mesh indices are widened to 16 bits.
struct CookedData {
  Int type = 0;  // 0 empty, 2 convex, 3 mesh
  Mems<Vec> positions;
  Int triangles = 0;       // meshes
  Bool indices16 = false;  // meshes: indices holds UShort values, else UInt
  Mems<Byte> indices;      // meshes: 3 x triangles values
  Mems<CookedPolygon> polygons;  // hulls
  Mems<Byte> corners;            // hulls: the index bytes

  void del();
  // Index k of a mesh's index list.
  UInt index(Int k) const;
  // Triangles of the hull's polygons (a fan from each first corner) or the mesh's count.
  Int triangleCount() const;
  // The geometry as positions and triangles (hull polygons fanned from their first corner).
  void toMesh(MeshBase &mesh) const;
};

// Parses any of the forms above; false (data emptied) on anything it does not accept.
Bool ParseCooked(const Byte *data, Long size, CookedData &out);
// The type (2 or 3) when the data starts as a current form, else 0.
Int CookedCurrentType(const Byte *data, Long size);

// Writers of the current forms. The mesh form takes 3 x tris indices (UShort with indices16,
// else UInt); the hull form takes the polygons' corner lists (corners[first .. first + count)
// per polygon, vertex numbers below 256). False, with nothing written, when a count or range
// does not fit the form; the caller's data is trusted otherwise.
Bool WriteCookedMesh(const Vec *positions, Int vertices, CPtr indices, Int tris, Bool indices16, Backend::OutputStream &out);
Bool WriteCookedHull(const Vec *positions, Int vertices, const CookedPolygon *polygons, Int polygon_count, const Byte *corners, Int corner_count, Backend::OutputStream &out);
}  // namespace XN
