// Blocks::build: the region, the lights in reach, the face pass into the part builders and the
// quads of each face (game/BlocksBuild.h); the mesh parts follow in BlocksBuildParts.cpp.
#include "game/BlocksBuild.h"

#include "game/Blocks.h"
#include "geometry/BallCuts.h"
#include "geometry/Ball.h"
#include "math/ColorArithmetic.h"

namespace XN {
namespace {
// The corners of each face's quad as offsets from its sub-cell, by direction, in the order the
// quad runs (clockwise seen from outside the block).
constexpr Byte BlocksFaceCorners[6][4][3] = {
    {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}},  // Right
    {{0, 1, 1}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}},  // Left
    {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}},  // Up
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // Down
    {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}},  // Forward
    {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},  // Back
};
enum BlocksDir : Int { DirRight, DirLeft, DirUp, DirDown, DirForward, DirBack };

// Planar texture coordinates of a corner for a face direction.
template <Int dir> Vec2 BlocksFaceUV(const Vec &p) {
  if constexpr (dir == DirRight) return Vec2(p.z, -p.y);
  if constexpr (dir == DirLeft) return Vec2(-p.z, -p.y);
  if constexpr (dir == DirUp) return Vec2(p.x, -p.z);
  if constexpr (dir == DirDown) return Vec2(p.x, p.z);
  if constexpr (dir == DirForward) return Vec2(-p.x, -p.y);
  return Vec2(p.x, -p.y);
}

// The face pass of one build: where faces go and how their corners are coloured. The
// direction is a template argument so that each face's corners and texture axes are constants.
struct BlocksFacePass {
  Memc<BlocksPartBuilder> &builders;
  BlocksVertexCache *lower = nullptr, *upper = nullptr;  // the planes of the current sub-slice
  const BlocksShading *shading = nullptr;               // null: every corner white
  Int s = 1;
  Flt tex_scale = 1;

  // One quad of direction dir on sub-cell c (sub-grid units) of palette entry material.
  template <Int dir> void quad(Int material, Int cx, Int cy, Int cz, Int slice_bottom) {
    if (material < 1 || material > builders.elms()) return;
    BlocksPartBuilder &b = builders[material - 1];
    Int n = b.vertices.elms();
    for (Int k = 0; k < 4; k++) b.vertices.New();  // in place while there is room
    BlocksVertex *v = &b.vertices[n];
    for (Int k = 0; k < 4; k++) {
      const Byte *o = BlocksFaceCorners[dir][k];
      Int x = cx + o[0], y = cy + o[1], z = cz + o[2];
      v[k].pos = s == 1 ? Vec(Flt(x), Flt(y), Flt(z)) : Vec(Flt(x) / Flt(s), Flt(y) / Flt(s), Flt(z) / Flt(s));
      v[k].uv = BlocksFaceUV<dir>(v[k].pos) * tex_scale;
      v[k].color = shading ? (y == slice_bottom ? lower : upper)->color(*shading, x, y, z, dir) : Color(255, 255, 255, 255);
    }
    // The diagonal between the corners of closer colours splits the quad (white corners never
    // turn it).
    Bool turn = shading && ColorDiffSum(v[0].color, v[2].color) < ColorDiffSum(v[1].color, v[3].color);
    b.quads.New() = turn ? VecI4(n + 3, n, n + 1, n + 2) : VecI4(n, n + 1, n + 2, n + 3);
  }

  // A side face of block (x, z) in sub-slice Y: s quads along its horizontal edge.
  template <Int dir> void side(Int material, Int x, Int Y, Int z) {
    Int bx = x * s + (dir == DirRight ? s - 1 : 0), bz = z * s + (dir == DirForward ? s - 1 : 0);
    for (Int k = 0; k < s; k++)
      if constexpr (dir == DirRight || dir == DirLeft)
        quad<dir>(material, bx, Y, bz + k, Y);
      else
        quad<dir>(material, bx + k, Y, bz, Y);
  }
  // An Up or Down face of block (x, z) on sub-slice Y: s x s quads.
  template <Int dir> void flat(Int material, Int x, Int Y, Int z) {
    for (Int k = 0; k < s; k++)
      for (Int i = 0; i < s; i++) quad<dir>(material, x * s + i, Y, z * s + k, Y);
  }
};

Bool BlocksSolid(const BlocksLayer *layer, Int x, Int z, Int R) { return layer && layer->cell(x, z, R); }
}  // namespace

void BlocksVertexCache::create(Int width) {
  width_ = width;
  cells_.setNum(width * width);
  for (Int i = 0; i < cells_.elms(); i++) cells_[i].mask = 0, cells_[i].y = 0;
}

Bool BlocksBuildRegion(const Blocks &blocks, const BlocksOcclusion *occlusion, const BoxI *rect, BoxI &region) {
  const Int R = blocks.resolution();
  const Memc<BlocksLayer> &layers = blocks.layers();
  if (R <= 0) return false;
  region = BoxI(VecI(0, 0, 0), VecI(R - 1, 0, R - 1));
  if (layers.elms()) region.min.y = layers[0].y, region.max.y = layers.last().y;
  if (!rect) return true;
  Int reach = BlocksOcclusionReach(occlusion, blocks.subDivision() > 1 ? blocks.subDivision() : 1), grow = reach > 1 ? reach : 1;
  region = BoxI(rect->min - VecI(grow, grow, grow), rect->max + VecI(grow, grow, grow));
  if (region.max.x < 0 || region.max.z < 0 || region.min.x >= R || region.min.z >= R || region.min.x > region.max.x ||
      region.min.z > region.max.z || region.min.y > region.max.y)
    return false;
  if (region.min.x < 0) region.min.x = 0;
  if (region.min.z < 0) region.min.z = 0;
  if (region.max.x >= R) region.max.x = R - 1;
  if (region.max.z >= R) region.max.z = R - 1;
  return true;
}

void BlocksBuildFaces(BlocksShading &shading, const BoxI &region, Flt tex_scale, Memc<BlocksPartBuilder> &builders) {
  const Blocks &blocks = *shading.blocks;
  const BlocksNeighbours &neighbours = *shading.neighbours;
  const Memc<BlocksLayer> &layers = blocks.layers();
  const Memc<BlocksType> &types = blocks.types();
  const Int R = blocks.resolution(), s = blocks.subDivision() > 1 ? blocks.subDivision() : 1, type_count = types.elms();
  Int palette = blocks.palette().elms();
  builders.setNum(palette > 1 ? palette - 1 : 0);
  for (BlocksPartBuilder &b : builders) b.vertices.clear(), b.quads.clear();

  BlocksFacePass pass{builders};
  pass.s = s;
  pass.tex_scale = tex_scale;
  // Both plane caches start with nothing computed.
  BlocksVertexCache caches[2];
  if (shading.occlusion) {
    caches[0].create(s * R + 1);
    caches[1].create(s * R + 1);
    pass.shading = &shading;
  }
  Int reach = BlocksOcclusionReach(shading.occlusion, s);

  for (Int li = blocks.layerIndex(region.min.y); li < layers.elms() && layers[li].y <= region.max.y; li++) {
    const BlocksLayer &layer = layers[li];
    const Int y = layer.y;
    const BlocksLayer *below = li > 0 && layers[li - 1].y == y - 1 ? &layers[li - 1] : nullptr;
    const BlocksLayer *above = li + 1 < layers.elms() && layers[li + 1].y == y + 1 ? &layers[li + 1] : nullptr;
    const BlocksLayer *nl = neighbours.l ? neighbours.l->layer(y) : nullptr;
    const BlocksLayer *nr = neighbours.r ? neighbours.r->layer(y) : nullptr;
    const BlocksLayer *nb = neighbours.b ? neighbours.b->layer(y) : nullptr;
    const BlocksLayer *nf = neighbours.f ? neighbours.f->layer(y) : nullptr;
    if (shading.occlusion) shading.layer_hint = blocks.layerIndex(y - reach - 1);
    const Byte *cells = layer.cells.data();
    for (Int g = 0; g < s; g++) {
      Int Y = s * y + g;
      pass.lower = &caches[g & 1];
      pass.upper = &caches[(g + 1) & 1];
      for (Int z = region.min.z; z <= region.max.z; z++) {
        const Byte *row = cells + z * R;
        for (Int x = region.min.x; x <= region.max.x; x++) {
          Int t = row[x];
          if (!t || t >= type_count) continue;
          const BlocksType &type = types[t];
          if (x > 0 ? !row[x - 1] : !BlocksSolid(nl, R - 1, z, R)) pass.side<DirLeft>(type.side, x, Y, z);
          if (x < R - 1 ? !row[x + 1] : !BlocksSolid(nr, 0, z, R)) pass.side<DirRight>(type.side, x, Y, z);
          if (z > 0 ? !row[x - R] : !BlocksSolid(nb, x, R - 1, R)) pass.side<DirBack>(type.side, x, Y, z);
          if (z < R - 1 ? !row[x + R] : !BlocksSolid(nf, x, 0, R)) pass.side<DirForward>(type.side, x, Y, z);
          if (g == 0 && !BlocksSolid(below, x, z, R)) pass.flat<DirDown>(type.bottom, x, Y, z);
          if (g == s - 1 && !BlocksSolid(above, x, z, R)) pass.flat<DirUp>(type.top, x, Y, z);
        }
      }
    }
  }
}

void Blocks::build(Flt tex_scale, const BlocksOcclusion *occlusion, const BoxI *rect, const VecI2 &area, const BlocksMap *map,
                   const Memp<BlocksLight> &lights, Bool optimize, Flt optimize_distance) {
  BoxI region;
  if (!BlocksBuildRegion(*this, occlusion, rect, region)) return;
  // The neighbours, and the lights whose ball (in the area's space) touches the region's box.
  BlocksNeighbours neighbours = map ? map->neighbours(area.x, area.y, this) : BlocksNeighbours();
  BlocksShading shading;
  shading.blocks = this;
  shading.neighbours = &neighbours;
  shading.occlusion = occlusion;
  shading.map = map;
  if (map)
    shading.area_matrix = map->areaMatrix(area.x, area.y);
  else
    shading.area_matrix.identity();
  Box region_box(Vec(Flt(region.min.x), Flt(region.min.y), Flt(region.min.z)),
                 Vec(Flt(region.max.x + 1), Flt(region.max.y + 1), Flt(region.max.z + 1)));
  for (Int i = 0; i < lights.elms(); i++) {
    const BlocksLight &light = *lights[i];
    Ball ball(light.range, light.pos);
    ball /= shading.area_matrix;
    if (Cuts(region_box, ball)) shading.lights.New() = {ball.pos, ball.r, light.pos, light.color};
  }
  Memc<BlocksPartBuilder> builders;
  BlocksBuildFaces(shading, region, tex_scale, builders);
  BlocksSetParts(mesh, palette_.list, builders, rect ? &region : nullptr, optimize, optimize_distance);
}
}  // namespace XN
