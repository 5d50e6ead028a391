// The terrain build's pre-pass: per vertex of the finest step its texture coordinate, material
// bytes, slopes (across the border from the neighbours, one-sided without them), curvature,
// packed normal and baked occlusion; and the level distance factor from the curvature.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "game/Heightmap.h"
#include "game/HeightmapMesh.h"
#include "graphics/VtxPack.h"
#include "math/Easing.h"
#include "math/Rounding.h"

namespace XN {
namespace {
// The 5 x 5 occlusion samples, j outer and i inner over {-6, -3, 0, 3, 6}: offsets, distances
// and weights.
struct OcclusionTap {
  Int i, j;
  Flt dist, weight;
};
struct OcclusionTaps {
  OcclusionTap tap[25];
  OcclusionTaps() {
    Int n = 0;
    for (Int j = -6; j <= 6; j += 3)
      for (Int i = -6; i <= 6; i += 3) {
        Flt d = std::sqrt(Flt(i * i + j * j));
        tap[n++] = {i, j, d, BlendSqr(d / 6) * 0.7f + 0.3f};
      }
  }
};
const OcclusionTaps Taps;

// The height at (u, v) seen from vertex (x, y) of height h with sample offset (i, j) at distance
// dist: inside the grid its own, past the border the covering neighbour's, else extrapolated
// from the edge (along the side, or along the corner's diagonal).
[[gnu::noinline]] Flt SampleHeight(const TerrainBuild &b, Int x, Int y, Flt h, Int i, Int j, Flt dist) {
  Int u = x + i, v = y + j, C = b.C;
  Bool u_in = UInt(u) <= UInt(C), v_in = UInt(v) <= UInt(C);
  if (u_in && v_in) return b.H(u, v);
  const Heightmap *n;
  if (v_in) n = b.side[u < 0 ? SIDE_L : SIDE_R];
  else if (u_in) n = b.side[v < 0 ? SIDE_B : SIDE_F];
  else n = b.side[u < 0 ? (v < 0 ? SIDE_LB : SIDE_LF) : (v < 0 ? SIDE_RB : SIDE_RF)];
  if (n) return n->height(u < 0 ? u + C : u > C ? u - C : u, v < 0 ? v + C : v > C ? v - C : v);
  if (v_in) return u < 0 ? b.H(x, v) - (b.H(0, v) - b.H(1, v)) * Flt(i) : b.H(x, v) + (b.H(C, v) - b.H(C - 1, v)) * Flt(i);
  if (u_in) return v < 0 ? b.H(u, y) - (b.H(u, 0) - b.H(u, 1)) * Flt(j) : b.H(u, y) + (b.H(u, C) - b.H(u, C - 1)) * Flt(j);
  Int cx = u < 0 ? 0 : C, cy = v < 0 ? 0 : C, dx = u < 0 ? 1 : -1, dy = v < 0 ? 1 : -1;
  return h + (b.H(cx, cy) - b.H(cx + dx, cy + dy)) * dist;
}

Byte OcclusionByte(Flt sum_o, Flt sum_w) {
  Int a = RoundInt((1 - sum_o / sum_w) * 255);
  return Byte(a < 0 ? 0 : a > 255 ? 255 : a);
}

// Occlusion of a vertex whose samples all lie inside the grid: straight from the height rows.
Byte InnerOcclusion(const TerrainBuild &b, Int x, Int y, Flt h, Flt sx, Flt sz, Flt scale) {
  Flt sum_w = 0.000035f, sum_o = 0;
  const OcclusionTap *t = Taps.tap;
  for (Int j = -6; j <= 6; j += 3) {
    const Byte *row = b.heights + Long(y + j) * b.heightPitch + Long(x - 6) * 4;
    for (Int i = 0; i < 5; i++, t++) {
      Flt s;
      std::memcpy(&s, row + i * 12, 4);
      Flt o = (s - h - Flt(t->i) * sx - Flt(t->j) * sz) * scale;
      o = o < 0 ? 0 : o > 1 ? 1 : o;
      sum_w += t->weight;
      sum_o += t->weight * o;
    }
  }
  return OcclusionByte(sum_o, sum_w);
}

// Occlusion of a vertex near the border: samples inside the grid straight from the rows, the
// others through SampleHeight.
Byte BorderOcclusion(const TerrainBuild &b, Int x, Int y, Flt h, Flt sx, Flt sz, Flt scale) {
  Flt sum_w = 0.000035f, sum_o = 0;
  for (const OcclusionTap &t : Taps.tap) {
    Int u = x + t.i, v = y + t.j;
    Flt s = UInt(u) <= UInt(b.C) && UInt(v) <= UInt(b.C) ? b.H(u, v) : SampleHeight(b, x, y, h, t.i, t.j, t.dist);
    Flt o = (s - h - Flt(t.i) * sx - Flt(t.j) * sz) * scale;
    o = o < 0 ? 0 : o > 1 ? 1 : o;
    sum_w += t.weight;
    sum_o += t.weight * o;
  }
  return OcclusionByte(sum_o, sum_w);
}

// The slope along one axis at grid position p (0..C) from the samples before and after it, when
// both exist (inside, or across the border from the neighbour there); else one-sided and
// doubled from the two edge heights given (first minus second).
struct Slope {
  Flt value;
  Bool both;
};
Slope AxisSlope(Int p, Int C, Flt before, Flt after, const Heightmap *across, Flt edge_a, Flt edge_b) {
  if ((p > 0 && p < C) || across) return {before - after, true};
  return {(edge_a - edge_b) * 2, false};
}

// Whether the index and weight images are R8G8B8 pictures of the grid, read straight from their
// rows; else through the field's reader.
Bool ByteImages(const Image &index, const Image &weight, Int R) {
  for (const Image *i : {&index, &weight})
    if (i->type() != IMAGE_R8G8B8 || i->bytePP() != 3 || !i->data() || i->size().x != R || i->size().y != R) return false;
  return true;
}
}  // namespace

void TerrainPrepass(TerrainBuild &b, const Heightmap &field, const Image &index, const Image &weight) {
  Int C = b.C;
  for (Int i = 0; i <= C; i++) b.tex[i] = Flt(i) / Flt(C);
  const Heightmap *l = b.side[SIDE_L], *r = b.side[SIDE_R], *bk = b.side[SIDE_B], *f = b.side[SIDE_F];
  Flt scale = Flt(C) * 0.19f;
  Bool byte_images = ByteImages(index, weight, b.R);
  Bool first = true;
  for (Int y = 0; y <= C; y += b.step0)
    for (Int x = 0; x <= C; x += b.step0) {
      Int v = b.vtx(x, y);
      if (byte_images) {
        std::memcpy(b.index + v * 3, index.data() + Long(y) * index.pitch() + x * 3, 3);
        std::memcpy(b.weights + v * 3, weight.data() + Long(y) * weight.pitch() + x * 3, 3);
      } else {
        VecB i, w;
        field.getMaterialIndex(x, y, i, w);
        std::memcpy(b.index + v * 3, &i, 3);
        std::memcpy(b.weights + v * 3, &w, 3);
      }
      Flt h = b.H(x, y);
      if (first) b.minY = b.maxY = h, first = false;
      else b.minY = h < b.minY ? h : b.minY, b.maxY = h > b.maxY ? h : b.maxY;

      Flt left = x > 0 ? b.H(x - 1, y) : l ? l->height(C - 1, y) : 0;
      Flt right = x < C ? b.H(x + 1, y) : r ? r->height(1, y) : 0;
      Slope sx = x == 0 ? AxisSlope(x, C, left, right, l, b.H(0, y), b.H(1, y)) : AxisSlope(x, C, left, right, r, b.H(C - 1, y), b.H(C, y));
      Flt back = y > 0 ? b.H(x, y - 1) : bk ? bk->height(x, C - 1) : 0;
      Flt fwd = y < C ? b.H(x, y + 1) : f ? f->height(x, 1) : 0;
      Slope sz = y == 0 ? AxisSlope(y, C, back, fwd, bk, b.H(x, 0), b.H(x, 1)) : AxisSlope(y, C, back, fwd, f, b.H(x, C - 1), b.H(x, C));
      if (sx.both) b.curvature += std::fabs(h - (left + right) / 2), b.curvatureCount++;
      if (sz.both) b.curvature += std::fabs(h - (back + fwd) / 2), b.curvatureCount++;

      Vec n(sx.value, 2.0f / Flt(C), sz.value);
      n.normalize();
      VecB4 packed = PackNormalUnsigned(n);
      std::memcpy(&b.normal[v], &packed, 4);
      if (b.occlusion) {
        Flt ox = -sx.value / 2, oz = -sz.value / 2;  // the height change per grid step
        b.ao[v] = x >= 6 && y >= 6 && x + 6 <= C && y + 6 <= C ? InnerOcclusion(b, x, y, h, ox, oz, scale)
                                                               : BorderOcclusion(b, x, y, h, ox, oz, scale);
      }
    }
}

Flt TerrainDistanceFactor(const TerrainBuild &b) {
  Dbl mean = b.curvatureCount ? b.curvature / b.curvatureCount : b.curvature;
  Flt rho = std::pow(Flt(mean * 714.28577), 0.33f);
  return rho < 0.6f ? 0.6f : rho > 2.0f ? 2.0f : rho;
}
}  // namespace XN
