#pragma once
// The terrain mesh builder behind Heightmap::build: its work buffer, its build state and the
// passes that the build runs on them (HeightmapMesh.cpp, HeightmapMeshPrepass.cpp,
// HeightmapMeshParts.cpp).
//
// How a build goes: a pre-pass over the vertices of the finest step reads heights, slopes,
// curvature, packed normals, occlusion and material weights into the state; then each level of
// detail z (vertex step 2^(lod + z)) covers its cells (level 0 all, further levels the inner
// ones, whose rim is stitched to the border at a fine spacing by fans and ring segments), gives
// each cell and stitching triangle a part by its material set, counts vertices and triangles,
// creates and locks each part's buffers and writes vertices and indices straight into them.
//
// Ownership: the state lives on the builder's stack (about 450 KB) and holds everything but the
// mesh and the work buffer, so a build allocates nothing per vertex or triangle. The work buffer
// (the caller's or the build's own) maps each grid vertex to its vertex in every part that uses
// it. Threads: one build per state, mesh and work buffer; builds run on any thread at once.
// Failure: a vertex in more than 16 parts, or one missing from its list when indices are
// written, is an inconsistency of the builder and stops the program with "VMC".
#include <bit>

#include "base/Types.h"
#include "geometry/Box.h"
#include "image/Image.h"
#include "memory/Memt.h"

namespace XN {
class Heightmap;
struct Mesh;


constexpr Int HeightmapMeshGrid = 129;      // the largest resolution
constexpr Int HeightmapMeshVertexParts = 16;  // parts one grid vertex may belong to
// The work buffer: 16 pairs {part, vertex} of 16 bits each for every vertex of the largest grid.
constexpr Int HeightmapMeshWorkBytes = HeightmapMeshGrid * HeightmapMeshGrid * HeightmapMeshVertexParts * 4;
static_assert(HeightmapMeshWorkBytes == 1065024);

// Neighbours in the order l, r, b, f, lb, lf, rb, rf.
enum TERRAIN_SIDE : Int { SIDE_L, SIDE_R, SIDE_B, SIDE_F, SIDE_LB, SIDE_LF, SIDE_RB, SIDE_RF, SIDE_NUM };

// One pair of a grid vertex's list; part 0xFFFF ends a list shorter than 16.
struct TerrainVertexRef {
  UShort part, vertex;
};
constexpr UShort TerrainListEnd = 0xFFFF;

// A part of the build: its material set (palette indices, descending, 0 none; the key is the
// first four bytes), the byte offsets of position, normal, colour and blend weights in its
// vertex (-1 absent) and its counts.
struct TerrainPartRecord {
  Byte material[3];
  Byte zero;
  SByte offset[4];
  UShort vertices, triangles;
};
static_assert(sizeof(TerrainPartRecord) == 12);
enum TERRAIN_OFFSET : Int { OFS_POSITION, OFS_NORMAL, OFS_COLOR, OFS_WEIGHTS };

// The grid a build reads and the work buffer it lists vertices in. The passes that write
// through byte pointers (which may alias anything) work on a local copy, so nothing of it is
// read again after each write.
struct TerrainGrid {
  Int R = 0, C = 0, step0 = 1;
  const Byte *heights = nullptr;  // the F32 height rows
  Int heightPitch = 0;
  TerrainVertexRef *lists = nullptr;  // the work buffer

  Flt H(Int x, Int y) const {
    Flt h;
    __builtin_memcpy(&h, heights + Long(y) * heightPitch + Long(x) * 4, 4);
    return h;
  }
  Int vtx(Int x, Int y) const { return y * R + x; }
  // Pair k of grid vertex v's list. The work buffer holds pair 0 of every grid vertex, then
  // pair 1 of every one, and so on: most vertices have one part, so the pairs a build touches
  // lie together.
  TerrainVertexRef &ref(Int v, Int k) const { return lists[Long(k) * HeightmapMeshGrid * HeightmapMeshGrid + v]; }
};

struct TerrainBuild : TerrainGrid {
  // What is built from (with the grid).
  Int lod = 0;
  const Heightmap *side[SIDE_NUM] = {};  // null when absent or of another resolution
  Bool occlusion = false, keepEmpty = false;

  // The state of the build.
  Int histogram[256] = {};  // zero between uses
  UShort cellPart[128 * 128];
  UShort cellVertex[128 * 128][4];  // per covered cell its corners' vertices in its part: 00, 10, 01, 11
  UShort borderPart[8 * 128];
  Byte ao[HeightmapMeshGrid * HeightmapMeshGrid];
  Flt tex[HeightmapMeshGrid];
  UInt normal[HeightmapMeshGrid * HeightmapMeshGrid];  // packed, as bytes in memory order
  // Per grid vertex its material bytes: index slots 0-2 in bytes 0-2, their weights in bytes
  // 4-6 (byte k of the word is bits 8k..8k+7), the rest zero, so two vertices' bytes compare as
  // one word.
  ULong material[HeightmapMeshGrid * HeightmapMeshGrid];
  Memt<TerrainPartRecord, 5461 * Int(sizeof(TerrainPartRecord))> parts;
  UInt lastKey = 0;
  Int lastPart = -1;
  // The key of the last cell or triangle whose vertices all carried the same material bytes (a
  // shortcut: such a set's key depends only on those bytes and the vertex count).
  ULong uniformMaterial = 0;
  Int uniformCount = 0;  // 0: none yet
  UInt uniformKey = 0;
  Image color;  // the colour source of the current level, when the field has colours
  Flt minY = 0, maxY = 0;
  Dbl curvature = 0;
  Int curvatureCount = 0;

  const Byte *index(Int v) const {
    static_assert(std::endian::native == std::endian::little, "byte k of a material word is its bits 8k..8k+7");
    return reinterpret_cast<const Byte *>(&material[v]);
  }
  const Byte *weights(Int v) const { return index(v) + 4; }
  Bool hasColor() const { return color.type() != IMAGE_NONE; }
};

// The pre-pass (tex, weights, index bytes, heights' range, curvature, normals, occlusion) over
// the vertices of step step0; index and weight are the field's images.
void TerrainPrepass(TerrainBuild &b, const Heightmap &field, const Image &index, const Image &weight);
// The distance factor k from the curvature: clamp((mean curvature x 714.28577)^0.33, 0.6, 2).
Flt TerrainDistanceFactor(const TerrainBuild &b);

// The material-set key (3 palette indices, descending) of the vertices given in scan order,
// by the histogram rule; 0 when one of them has no material. Inline: the set of a run of cells
// with the same material bytes is the last one's.
UInt TerrainMaterialKeyOf(TerrainBuild &b, const Int *vertices, Int count);
inline UInt TerrainMaterialKey(TerrainBuild &b, const Int *vertices, Int count) {
  ULong bytes = b.material[vertices[0]];
  if (count == b.uniformCount && bytes == b.uniformMaterial) {
    Bool uniform = true;
    for (Int k = 1; k < count; k++) uniform &= b.material[vertices[k]] == bytes;
    if (uniform) return b.uniformKey;
  }
  return TerrainMaterialKeyOf(b, vertices, count);
}
// The record of key (found from the last, or appended); inline when it is the last one's.
Int TerrainFindPartOf(TerrainBuild &b, UInt key);
inline Int TerrainFindPart(TerrainBuild &b, UInt key) { return b.lastPart >= 0 && b.lastKey == key ? b.lastPart : TerrainFindPartOf(b, key); }
// The stop of an inconsistent vertex list: "VMC".
[[noreturn]] void TerrainInconsistent();
// The vertex of grid vertex v in part, added to the part's vertices when new.
inline UShort TerrainRegister(TerrainBuild &b, Int v, Int part) {
  for (Int k = 0; k < HeightmapMeshVertexParts; k++) {
    TerrainVertexRef &r = b.ref(v, k);
    if (r.part == part) return r.vertex;
    if (r.part == TerrainListEnd) {
      r = {UShort(part), b.parts[part].vertices++};
      if (k + 1 < HeightmapMeshVertexParts) b.ref(v, k + 1).part = TerrainListEnd;
      return r.vertex;
    }
  }
  TerrainInconsistent();
}
// The vertex of grid vertex v in part, which must be there.
inline UShort TerrainLookup(const TerrainGrid &g, Int v, Int part) {
  for (Int k = 0; k < HeightmapMeshVertexParts && g.ref(v, k).part != TerrainListEnd; k++)
    if (g.ref(v, k).part == part) return g.ref(v, k).vertex;
  TerrainInconsistent();
}
// The four blend-weight bytes of grid vertex v for the record's materials.
UInt TerrainBlendWeights(const TerrainBuild &b, Int v, const TerrainPartRecord &record);

}  // namespace XN
