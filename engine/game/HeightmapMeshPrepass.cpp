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
// and weights, and the weights' sum from 0.000035 in sample order (the same for every vertex).
struct OcclusionTap {
  Int i, j;
  Flt dist, weight;
};
struct OcclusionTaps {
  OcclusionTap tap[25];
  Flt sumWeights = 0.000035f;
  OcclusionTaps() {
    Int n = 0;
    for (Int j = -6; j <= 6; j += 3)
      for (Int i = -6; i <= 6; i += 3) {
        Flt d = std::sqrt(Flt(i * i + j * j));
        tap[n++] = {i, j, d, BlendSqr(d / 6) * 0.7f + 0.3f};
        sumWeights += tap[n - 1].weight;
      }
  }
};
const OcclusionTaps Taps;

// The height at (u, v) seen from vertex (x, y) of height h with sample offset (i, j) at distance
// dist: inside the grid its own, past the border the covering neighbour's, else extrapolated
// from the edge (along the side, or along the corner's diagonal).
__attribute__((always_inline)) inline Flt SampleHeight(const TerrainBuild &b, Int x, Int y, Flt h, Int i, Int j, Flt dist) {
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

// Occlusion of four vertices of row y, from x on and step apart: each lane computes the
// scalar formula with the same operations in the same order, so it rounds as one vertex alone
// would. Samples come from fetch(lane, tap index) as four lanes' values.
using OcclusionLanes = Flt __attribute__((vector_size(16)));
template <typename Fetch> void OcclusionOf4(const OcclusionLanes &h, const OcclusionLanes &sx, const OcclusionLanes &sz, Flt scale, Fetch &&fetch, Byte *out) {
  OcclusionLanes along_x[5], along_z[5], sum_o = {0, 0, 0, 0}, zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
  for (Int k = 0; k < 5; k++) along_x[k] = Flt(3 * k - 6) * sx, along_z[k] = Flt(3 * k - 6) * sz;
  for (Int j = 0; j < 5; j++)
    for (Int i = 0; i < 5; i++) {
      OcclusionLanes o = (fetch(j * 5 + i) - h - along_x[i] - along_z[j]) * scale;
      o = o < zero ? zero : o;
      o = o > one ? one : o;
      sum_o += Taps.tap[j * 5 + i].weight * o;
    }
  for (Int k = 0; k < 4; k++) out[k] = OcclusionByte(sum_o[k], Taps.sumWeights);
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

// The occlusion bytes of row y from the slopes of its vertices (one per step0), four vertices at
// a time: samples of runs inside the grid straight from the rows, the others one by one through
// SampleHeight where they fall outside (a short last run repeats its last vertex).
void RowOcclusion(TerrainBuild &b, Int y, const Flt *slope_x, const Flt *slope_z, Flt scale) {
  Int C = b.C, step = b.step0, count = C / step + 1;
  Bool inner_row = y >= 6 && y + 6 <= C;
  for (Int k = 0; k < count; k += 4) {
    Int at[4], x[4];
    for (Int lane = 0; lane < 4; lane++) {
      at[lane] = k + lane < count ? k + lane : count - 1;
      x[lane] = at[lane] * step;
    }
    auto lanes = [&](auto value) { return OcclusionLanes{value(0), value(1), value(2), value(3)}; };
    OcclusionLanes h = lanes([&](Int lane) { return b.H(x[lane], y); }), sx = lanes([&](Int lane) { return slope_x[at[lane]]; }),
                   sz = lanes([&](Int lane) { return slope_z[at[lane]]; });
    Byte out[4];
    if (inner_row && x[0] >= 6 && x[3] + 6 <= C) {
      const Byte *first = b.heights + Long(y - 6) * b.heightPitch + Long(x[0] - 6) * 4;
      OcclusionOf4(h, sx, sz, scale, [&](Int t) {
        const Byte *s = first + Long(t / 5) * 3 * b.heightPitch + (t % 5) * 12;
        OcclusionLanes l;
        if (step == 1) {
          std::memcpy(&l, s, sizeof l);
          return l;
        }
        auto at = [&](Int lane) {
          Flt f;
          std::memcpy(&f, s + Long(lane) * step * 4, 4);
          return f;
        };
        return OcclusionLanes{at(0), at(1), at(2), at(3)};
      }, out);
    } else {
      OcclusionOf4(h, sx, sz, scale, [&](Int t) {
        const OcclusionTap &tap = Taps.tap[t];
        auto sample = [&](Int lane) {
          Int u = x[lane] + tap.i, v = y + tap.j;
          return UInt(u) <= UInt(C) && UInt(v) <= UInt(C) ? b.H(u, v) : SampleHeight(b, x[lane], y, h[lane], tap.i, tap.j, tap.dist);
        };
        return OcclusionLanes{sample(0), sample(1), sample(2), sample(3)};  // built in registers
      }, out);
    }
    for (Int lane = 0; lane < 4 && k + lane < count; lane++) b.ao[b.vtx(x[lane], y)] = out[lane];
  }
}
}  // namespace

void TerrainPrepass(TerrainBuild &b, const Heightmap &field, const Image &index, const Image &weight) {
  Int C = b.C;
  for (Int i = 0; i <= C; i++) b.tex[i] = Flt(i) / Flt(C);
  const Heightmap *l = b.side[SIDE_L], *r = b.side[SIDE_R], *bk = b.side[SIDE_B], *f = b.side[SIDE_F];
  Flt scale = Flt(C) * 0.19f;
  Bool byte_images = ByteImages(index, weight, b.R);
  Bool first = true;
  for (Int y = 0; y <= C; y += b.step0) {
    Flt slope_x[HeightmapMeshGrid], slope_z[HeightmapMeshGrid];
    for (Int x = 0; x <= C; x += b.step0) {
      Int v = b.vtx(x, y);
      // Composed in a register (bytes stored one by one and read back as a word would stall).
      auto word = [](Byte i0, Byte i1, Byte i2, Byte w0, Byte w1, Byte w2) {
        return ULong(i0) | ULong(i1) << 8 | ULong(i2) << 16 | ULong(w0) << 32 | ULong(w1) << 40 | ULong(w2) << 48;
      };
      if (byte_images) {
        const Byte *i = index.data() + Long(y) * index.pitch() + x * 3, *w = weight.data() + Long(y) * weight.pitch() + x * 3;
        b.material[v] = word(i[0], i[1], i[2], w[0], w[1], w[2]);
      } else {
        VecB i, w;
        field.getMaterialIndex(x, y, i, w);
        b.material[v] = word(i.x, i.y, i.z, w.x, w.y, w.z);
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
      slope_x[x / b.step0] = -sx.value / 2;  // the height change per grid step
      slope_z[x / b.step0] = -sz.value / 2;
    }
    if (b.occlusion) RowOcclusion(b, y, slope_x, slope_z, scale);
  }
}

Flt TerrainDistanceFactor(const TerrainBuild &b) {
  Dbl mean = b.curvatureCount ? b.curvature / b.curvatureCount : b.curvature;
  Flt rho = std::pow(Flt(mean * 714.28577), 0.33f);
  return rho < 0.6f ? 0.6f : rho > 2.0f ? 2.0f : rho;
}
}  // namespace XN
