#pragma once
// The working parts of Blocks::build (game/Blocks.h), the mesh builder of voxel block terrain:
// the part builders that collect each material's quads, the shading context that colours a
// vertex (baked occlusion and point lights, game/BlocksOcclusion.h), and the two alternating
// vertex colour caches.
//
// Face directions by number: 0 Right (+x), 1 Left (-x), 2 Up (+y), 3 Down (-y), 4 Forward (+z),
// 5 Back (-z); their axes are x, x, y, y, z, z.
//
// A vertex colour belongs to one corner of the sub-grid (the block grid divided s times per
// axis) and one face direction. The caches hold one plane of corners each (W x W with
// W = s * R + 1) with six colours per corner, a mask of the directions computed and the plane
// the corner holds; a corner asked for another plane is reset first. Two caches take turns as
// the lower and upper plane of a sub-slice, so a colour is computed once for the up to four
// faces that share it.
//
// Everything here lives for one build call on the building thread and owns what it allocates.
#include "game/BlocksOcclusion.h"
#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memc.h"
#include "memory/Memt.h"
#include "mesh/MaterialPtr.h"

namespace XN {
class Blocks;
class BlocksMap;
struct BlocksNeighbours;
struct BoxI;
struct Mesh;
struct MeshBase;

struct BlocksVertex {
  Vec pos;
  Vec2 uv;
  Color color;
};

// The quads of one palette entry: vertices and four vertex indices per quad.
struct BlocksPartBuilder {
  Memc<BlocksVertex> vertices;
  Memc<VecI4> quads;

  // A MeshBase of positions, first texture coordinates, colours and the quads.
  void toMesh(MeshBase &mesh) const;
};

// A light kept for a build: its ball in the area's local space and its world form.
struct BlocksLightInReach {
  Vec local_pos;
  Flt local_range;
  Vec world_pos;
  Vec color;
};

// What a vertex colour depends on besides its corner and direction.
struct BlocksShading {
  const Blocks *blocks = nullptr;
  const BlocksNeighbours *neighbours = nullptr;
  const BlocksOcclusion *occlusion = nullptr;
  const BlocksMap *map = nullptr;
  Matrix area_matrix;  // local block units to world (identity without a map)
  Memc<BlocksLightInReach> lights;
  Int layer_hint = 0;  // a layer index at or below every layer an occlusion trace can reach

  // The colour of sub-grid corner (x, y, z) for faces of direction dir: the occlusion as grey,
  // then, when not fully open, the lights it sees added with saturation.
  Color vertexColor(Int x, Int y, Int z, Int dir) const;
};

class BlocksVertexCache {
 public:
  // width x width corners, none computed.
  void create(Int width);
  // The colour of corner (x, z) of plane y for direction dir, computed on first use.
  Color color(const BlocksShading &shading, Int x, Int y, Int z, Int dir) {
    Cell &c = cells_[x + z * width_];
    if (c.y != y) c.y = y, c.mask = 0;
    if (!(c.mask & (1 << dir))) {
      c.color[dir] = shading.vertexColor(x, y, z, dir);
      c.mask |= Byte(1 << dir);
    }
    return c.color[dir];
  }

 private:
  struct Cell {
    Color color[6];
    Byte mask;
    Int y;
  };
  Int width_ = 0;
  Memt<Cell, 2048 * sizeof(Cell)> cells_;
};

// The block region a build covers: without rect the whole grid from the first layer's key to
// the last's; with rect, rect grown on every side by the occlusion reach (at least 1) and
// clamped to the grid in x and z. False when there is nothing to build (no grid, or rect wholly
// outside it).
Bool BlocksBuildRegion(const Blocks &blocks, const BlocksOcclusion *occlusion, const BoxI *rect, BoxI &region);

// The face pass: every exposed face of the blocks of region (shading's blocks; border faces
// hidden by the neighbours' cells) as quads with positions, texture coordinates (tex_scale per
// block) and colours into builders, one per palette entry from 1 (emptied first). Without an
// occlusion set every colour is white. shading.layer_hint is set per layer.
void BlocksBuildFaces(BlocksShading &shading, const BoxI &region, Flt tex_scale, Memc<BlocksPartBuilder> &builders);

// The builders' quads into level 0 of mesh, part i for palette entry i + 1 (the builders from
// the last down, those of entries beyond the palette skipped): each part's geometry becomes its
// builder's, or with region (block cells, inclusive) the part's faces on blocks of region are
// replaced by the builder's (a part with neither stays untouched); then its material, vertex
// normals, the weld (positions within 0.01, normals within cosine 0.999, equal texture
// coordinates and colours) and its buffers; last the mesh's box. With optimize the buffers are
// made from a copy whose coplanar neighbouring faces are merged (face normals within cosine
// 0.999, no new side longer than optimize_distance unless it is negative, vertex data kept
// where it interpolates), so they hold fewer triangles for the same surface; the part's geometry
// itself stays as welded.
void BlocksSetParts(Mesh &mesh, const Memc<MaterialPtr> &palette, const Memc<BlocksPartBuilder> &builders, const BoxI *region,
                    Bool optimize, Flt optimize_distance);
}  // namespace XN
