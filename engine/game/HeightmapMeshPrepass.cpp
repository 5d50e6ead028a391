// The terrain build's pre-pass: per vertex of the finest step its texture coordinate, material
// bytes, slopes (across the border from the neighbours, one-sided without them), curvature,
// packed normal and baked occlusion; and the level distance factor from the curvature.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <xmmintrin.h>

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
using OcclusionLanes = Flt __attribute__((vector_size(16)));
using OcclusionInts = Int __attribute__((vector_size(16)));
struct OcclusionTaps {
  OcclusionTap tap[25];
  OcclusionLanes weight4[25];  // each tap's weight in all four lanes
  Flt sumWeights = 0.000035f;
  OcclusionTaps() {
    Int n = 0;
    for (Int j = -6; j <= 6; j += 3)
      for (Int i = -6; i <= 6; i += 3) {
        Flt d = std::sqrt(Flt(i * i + j * j));
        tap[n] = {i, j, d, BlendSqr(d / 6) * 0.7f + 0.3f};
        weight4[n] = OcclusionLanes{} + tap[n].weight;
        sumWeights += tap[n++].weight;
      }
  }
};
const OcclusionTaps Taps;

// The heights the occlusion samples read, 6 deep around the grid: the grid's own and, past the
// border, the covering neighbour's (0 where there is none: such samples are extrapolated per
// vertex). Laid in the work buffer, which the levels use only after the pre-pass.
struct OcclusionField {
  const Flt *origin;  // grid vertex (0, 0)
  Long pitch;
  Flt at(Int u, Int v) const { return origin[Long(v) * pitch + u]; }
};
OcclusionField PadOcclusionField(const TerrainBuild &b) {
  Int C = b.C;
  Long pitch = C + 13;
  Flt *base = reinterpret_cast<Flt *>(b.lists);
  for (Int v = -6; v <= C + 6; v++) {
    Flt *row = base + (v + 6) * pitch + 6;
    Bool v_in = UInt(v) <= UInt(C);
    if (v_in) std::memcpy(row, b.heights + Long(v) * b.heightPitch, size_t(C + 1) * 4);
    for (Int u = -6; u <= C + 6; u++) {
      Bool u_in = UInt(u) <= UInt(C);
      if (u_in && v_in) continue;
      const Heightmap *n;
      if (v_in) n = b.side[u < 0 ? SIDE_L : SIDE_R];
      else if (u_in) n = b.side[v < 0 ? SIDE_B : SIDE_F];
      else n = b.side[u < 0 ? (v < 0 ? SIDE_LB : SIDE_LF) : (v < 0 ? SIDE_RB : SIDE_RF)];
      row[u] = n ? n->height(u < 0 ? u + C : u > C ? u - C : u, v < 0 ? v + C : v > C ? v - C : v) : 0;
    }
  }
  return {base + 6 * pitch + 6, pitch};
}

// What samples past a border without a neighbour extrapolate from: per row the height steps
// at the left and right border, per column (6 beyond the grid on both ends, 0 there) those at
// the back and forward border, and the diagonal steps at the four corners.
struct OcclusionEdges {
  Flt left[HeightmapMeshGrid], right[HeightmapMeshGrid], back[HeightmapMeshGrid + 12], fwd[HeightmapMeshGrid + 12];
  Flt cornerLB, cornerLF, cornerRB, cornerRF;
  explicit OcclusionEdges(const TerrainBuild &b) {
    Int C = b.C;
    for (Int k = 0; k <= C; k++) {
      left[k] = b.H(0, k) - b.H(1, k), right[k] = b.H(C, k) - b.H(C - 1, k);
      back[k + 6] = b.H(k, 0) - b.H(k, 1), fwd[k + 6] = b.H(k, C) - b.H(k, C - 1);
    }
    for (Int k = 0; k < 6; k++) back[k] = fwd[k] = back[C + 7 + k] = fwd[C + 7 + k] = 0;
    cornerLB = b.H(0, 0) - b.H(1, 1), cornerLF = b.H(0, C) - b.H(1, C - 1);
    cornerRB = b.H(C, 0) - b.H(C - 1, 1), cornerRF = b.H(C, C) - b.H(C - 1, C - 1);
  }
};

Byte OcclusionByte(Flt sum_o, Flt sum_w) {
  Int a = RoundInt((1 - sum_o / sum_w) * 255);
  return Byte(a < 0 ? 0 : a > 255 ? 255 : a);
}

// Occlusion of four vertices of row y: each lane computes the scalar formula with the same
// operations in the same order, so it rounds as one vertex alone would. fetch(i, j) gives the
// four lanes' samples of tap (i, j) (i, j in 0..4); each row of taps unrolls, so i is a constant
// (unrolling the rows too spills more than it saves).
template <typename Fetch> void OcclusionOf4(const OcclusionLanes &h, const OcclusionLanes &sx, const OcclusionLanes &sz, Flt scale, Fetch &&fetch, Byte *out) {
  OcclusionLanes along_x[5], along_z[5], sum_o = {0, 0, 0, 0};
  for (Int k = 0; k < 5; k++) along_x[k] = Flt(3 * k - 6) * sx, along_z[k] = Flt(3 * k - 6) * sz;
#pragma GCC unroll 1
  for (Int j = 0; j < 5; j++)
#pragma GCC unroll 5
    for (Int i = 0; i < 5; i++) {
      OcclusionLanes o = (fetch(i, j) - h - along_x[i] - along_z[j]) * scale;
      // o < 0 ? 0 : o, then o > 1 ? 1 : o (NaN kept): max and min give their second operand
      // when the comparison fails.
      o = _mm_min_ps(_mm_set1_ps(1), _mm_max_ps(_mm_setzero_ps(), o));
      sum_o += Taps.weight4[j * 5 + i] * o;
    }
  for (Int k = 0; k < 4; k++) out[k] = OcclusionByte(sum_o[k], Taps.sumWeights);
}

// Four lanes of floats from p on, stride bytes apart (one load when they lie side by side).
OcclusionLanes OcclusionRun(const void *p, Long stride) {
  const Byte *at = static_cast<const Byte *>(p);
  OcclusionLanes l;
  if (stride == 4) {
    std::memcpy(&l, at, sizeof l);
    return l;
  }
  for (Int lane = 0; lane < 4; lane++) std::memcpy(reinterpret_cast<Flt *>(&l) + lane, at + lane * stride, 4);
  return l;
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
// a time. The vertices 6 or more from the left and right border go in runs (the last run
// overlapping the one before, so none is short): on rows 6 or more from the back and forward
// border their samples are read straight from the rows; on the other rows from the padded
// field, extrapolated along the columns past a border without a neighbour. The others, four
// to a group whatever their place (a short last group repeats its last vertex), read the
// padded field and extrapolate lane by lane where it has no neighbour's heights.
void RowOcclusion(TerrainBuild &b, const OcclusionField &field, const OcclusionEdges &edges, Int y, const Flt *slope_x, const Flt *slope_z, Flt scale) {
  Int C = b.C, step = b.step0, count = C / step + 1;
  Int inner_lo = (6 + step - 1) / step, inner_hi = (C - 6) / step;  // vertices with every sample inside
  Bool inner_columns = inner_hi - inner_lo >= 3, inner_row = inner_columns && y >= 6 && y + 6 <= C;
  Bool has[SIDE_NUM];  // which sides exist, read once
  for (Int s = 0; s < SIDE_NUM; s++) has[s] = b.side[s] != nullptr;
  const Flt *own = field.origin + y * field.pitch;
  const Long pitch = field.pitch;
  enum { RUN_INNER, RUN_ROW_BORDER, EDGE };
  auto group = [&](const Int *at, Int kind) {
    Int x[4];
    for (Int lane = 0; lane < 4; lane++) x[lane] = at[lane] * step;
    auto lanes = [&](auto value) { return OcclusionLanes{value(0), value(1), value(2), value(3)}; };
    OcclusionLanes h = lanes([&](Int lane) { return b.H(x[lane], y); }), sx = lanes([&](Int lane) { return slope_x[at[lane]]; }),
                   sz = lanes([&](Int lane) { return slope_z[at[lane]]; });
    Byte out[4];
    if (kind == RUN_INNER) {
      const Byte *first = b.heights + Long(y - 6) * b.heightPitch + Long(x[0] - 6) * 4;
      OcclusionOf4(h, sx, sz, scale, [&](Int i, Int j) { return OcclusionRun(first + Long(j) * 3 * b.heightPitch + i * 12, step * 4); }, out);
    } else if (kind == RUN_ROW_BORDER) {
      // Every sample's column lies in the grid: a row past the border without a neighbour
      // extrapolates from the vertex's row along each column.
      OcclusionOf4(h, sx, sz, scale, [&](Int i, Int j) {
        const Int di = 3 * i - 6, dj = 3 * j - 6, v = y + dj;
        if (UInt(v) <= UInt(C) || has[v < 0 ? SIDE_B : SIDE_F]) return OcclusionRun(own + dj * pitch + x[0] + di, step * 4);
        OcclusionLanes along = OcclusionRun(own + x[0] + di, step * 4), edge = OcclusionRun((v < 0 ? edges.back : edges.fwd) + 6 + x[0] + di, step * 4);
        return v < 0 ? along - edge * Flt(dj) : along + edge * Flt(dj);
      }, out);
    } else {
      // Each sample from the padded field, then, past a border without a neighbour, the
      // extrapolation of the lanes there: along the side from the vertex's own column or row,
      // or along the corner's diagonal from the vertex's height.
      // Lanes run left to right, so the first and last tell whether any sample lies past the
      // left or right border. Tap offsets come from i and j (not the taps' table).
      const OcclusionInts xs = {x[0], x[1], x[2], x[3]};
      auto gather = [&](const Flt *row) { return OcclusionLanes{row[x[0]], row[x[1]], row[x[2]], row[x[3]]}; };
      OcclusionOf4(h, sx, sz, scale, [&](Int i, Int j) {
        const Int di = 3 * i - 6, dj = 3 * j - 6, v = y + dj;
        const Flt *row = own + dj * pitch;
        OcclusionLanes sample = gather(row + di);
        Bool any_before = x[0] + di < 0, any_after = x[3] + di > C, v_in = UInt(v) <= UInt(C);
        if (v_in && !any_before && !any_after) return sample;
        OcclusionInts u = xs + di;
        auto before = u < 0, after = u > C;
        if (v_in) {
          if (any_before && !has[SIDE_L]) sample = before ? gather(row) - edges.left[v] * Flt(di) : sample;
          if (any_after && !has[SIDE_R]) sample = after ? gather(row) + edges.right[v] * Flt(di) : sample;
          return sample;
        }
        Bool back = v < 0;
        if (!has[back ? SIDE_B : SIDE_F] && x[0] + di <= C && x[3] + di >= 0) {
          const Flt *step = (back ? edges.back : edges.fwd) + 6 + di;
          OcclusionLanes along = back ? gather(own + di) - gather(step) * Flt(dj) : gather(own + di) + gather(step) * Flt(dj);
          sample = (before | after) ? sample : along;
        }
        Flt dist = Taps.tap[j * 5 + i].dist;
        if (any_before && !has[back ? SIDE_LB : SIDE_LF]) sample = before ? h + (back ? edges.cornerLB : edges.cornerLF) * dist : sample;
        if (any_after && !has[back ? SIDE_RB : SIDE_RF]) sample = after ? h + (back ? edges.cornerRB : edges.cornerRF) * dist : sample;
        return sample;
      }, out);
    }
    for (Int lane = 0; lane < 4; lane++) b.ao[b.vtx(x[lane], y)] = out[lane];
  };
  Int edge[HeightmapMeshGrid], edge_count = 0;
  for (Int k = 0; k < count; k++)
    if (!inner_columns || k < inner_lo || k > inner_hi) edge[edge_count++] = k;
  if (inner_columns)
    for (Int k = inner_lo; k <= inner_hi; k += 4) {
      Int s = k + 3 <= inner_hi ? k : inner_hi - 3, at[4] = {s, s + 1, s + 2, s + 3};
      group(at, inner_row ? RUN_INNER : RUN_ROW_BORDER);
    }
  for (Int e = 0; e < edge_count; e += 4) {
    Int at[4];
    for (Int lane = 0; lane < 4; lane++) at[lane] = edge[e + lane < edge_count ? e + lane : edge_count - 1];
    group(at, EDGE);
  }
}
}  // namespace

void TerrainPrepass(TerrainBuild &b, const Heightmap &field, const Image &index, const Image &weight) {
  const TerrainGrid g = b;  // the stores below may alias anything: the grid read from a local
  Int C = g.C, step = g.step0;
  for (Int i = 0; i <= C; i++) b.tex[i] = Flt(i) / Flt(C);
  const Heightmap *l = b.side[SIDE_L], *r = b.side[SIDE_R], *bk = b.side[SIDE_B], *f = b.side[SIDE_F];
  Flt scale = Flt(C) * 0.19f;
  Bool byte_images = ByteImages(index, weight, b.R);
  Flt min_y = g.H(0, 0), max_y = min_y;
  Dbl curvature = b.curvature;
  Int curvature_count = b.curvatureCount;
  OcclusionField padded{};
  if (b.occlusion) padded = PadOcclusionField(b);
  const OcclusionEdges edges(b);
  auto at = [](const Byte *row, Int x) {
    Flt h;
    std::memcpy(&h, row + Long(x) * 4, 4);
    return h;
  };
  for (Int y = 0; y <= C; y += step) {
    Flt slope_x[HeightmapMeshGrid], slope_z[HeightmapMeshGrid];
    const Byte *row = g.heights + Long(y) * g.heightPitch, *row_back = y > 0 ? row - g.heightPitch : row, *row_fwd = y < C ? row + g.heightPitch : row;
    const Byte *index_row = byte_images ? index.data() + Long(y) * index.pitch() : nullptr;
    const Byte *weight_row = byte_images ? weight.data() + Long(y) * weight.pitch() : nullptr;
    for (Int x = 0, k = 0; x <= C; x += step, k++) {
      Int v = g.vtx(x, y);
      // Composed in a register (bytes stored one by one and read back as a word would stall).
      auto word = [](Byte i0, Byte i1, Byte i2, Byte w0, Byte w1, Byte w2) {
        return ULong(i0) | ULong(i1) << 8 | ULong(i2) << 16 | ULong(w0) << 32 | ULong(w1) << 40 | ULong(w2) << 48;
      };
      if (byte_images) {
        const Byte *i = index_row + x * 3, *w = weight_row + x * 3;
        b.material[v] = word(i[0], i[1], i[2], w[0], w[1], w[2]);
      } else {
        VecB i, w;
        field.getMaterialIndex(x, y, i, w);
        b.material[v] = word(i.x, i.y, i.z, w.x, w.y, w.z);
      }
      Flt h = at(row, x);
      min_y = h < min_y ? h : min_y, max_y = h > max_y ? h : max_y;

      Flt left = x > 0 ? at(row, x - 1) : l ? l->height(C - 1, y) : 0;
      Flt right = x < C ? at(row, x + 1) : r ? r->height(1, y) : 0;
      Slope sx = x == 0 ? AxisSlope(x, C, left, right, l, at(row, 0), at(row, 1)) : AxisSlope(x, C, left, right, r, at(row, C - 1), at(row, C));
      Flt back = y > 0 ? at(row_back, x) : bk ? bk->height(x, C - 1) : 0;
      Flt fwd = y < C ? at(row_fwd, x) : f ? f->height(x, 1) : 0;
      Slope sz = y == 0 ? AxisSlope(y, C, back, fwd, bk, h, at(row_fwd, x)) : AxisSlope(y, C, back, fwd, f, at(row_back, x), h);
      if (sx.both) curvature += std::fabs(h - (left + right) / 2), curvature_count++;
      if (sz.both) curvature += std::fabs(h - (back + fwd) / 2), curvature_count++;

      Vec n(sx.value, 2.0f / Flt(C), sz.value);
      n.normalize();
      VecB4 packed = PackNormalUnsigned(n);
      std::memcpy(&b.normal[v], &packed, 4);
      slope_x[k] = -sx.value / 2;  // the height change per grid step
      slope_z[k] = -sz.value / 2;
    }
    if (b.occlusion) RowOcclusion(b, padded, edges, y, slope_x, slope_z, scale);
  }
  b.minY = min_y, b.maxY = max_y;
  b.curvature = curvature, b.curvatureCount = curvature_count;
}

Flt TerrainDistanceFactor(const TerrainBuild &b) {
  Dbl mean = b.curvatureCount ? b.curvature / b.curvatureCount : b.curvature;
  Flt rho = std::pow(Flt(mean * 714.28577), 0.33f);
  return rho < 0.6f ? 0.6f : rho > 2.0f ? 2.0f : rho;
}
}  // namespace XN
