// Heightmap::build: the levels of detail of the terrain mesh, each counted, given its parts'
// buffers and written straight into them (game/HeightmapMesh.h).
#include <cstring>

#include "game/Heightmap.h"
#include "game/HeightmapMesh.h"
#include "image/LockMode.h"
#include "math/ColorArithmetic.h"
#include "memory/Memory.h"
#include "memory/Mems.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
constexpr Int CellRow = 128;  // row length of cellPart

// One level of detail: its vertex step, the cells it covers (lo..hi in both directions) and the
// spacing of its border vertices.
struct TerrainLevel {
  Int z, L, step, half, borderStep, cells, lo, hi;

  TerrainLevel(const TerrainBuild &b, Int z) : z(z), L(b.lod + z), step(1 << L), half(L ? step / 2 : 0) {
    borderStep = b.step0 << (z > 2 ? z - 2 : 0);
    cells = b.C / step;
    lo = z ? 1 : 0;
    hi = z ? cells - 2 : cells - 1;
  }
};

// Calls fn(family, slot, v0, v1, v2) for every stitching triangle of a further level in order:
// the fans of each border segment (families 0-3: back, forward, left and right border) to the
// nearest vertex of the inner ring, then the ring segments (families 4-7) to the border vertex
// in their middle. Vertices are listed clockwise seen from +Y.
template <typename Fn> void ForStitches(const TerrainGrid &b, const TerrainLevel &lv, Fn &&fn) {
  const TerrainGrid g = b;
  Int C = g.C, step = lv.step;
  for (Int p = 0, slot = 0; p < C; p += lv.borderStep, slot++) {
    Int q = p + lv.borderStep, a = (p + lv.half) / step * step;
    a = a < step ? step : a > C - step ? C - step : a;
    fn(0, slot, g.vtx(q, 0), g.vtx(p, 0), g.vtx(a, step));
    fn(1, slot, g.vtx(p, C), g.vtx(q, C), g.vtx(a, C - step));
    fn(2, slot, g.vtx(0, p), g.vtx(0, q), g.vtx(step, a));
    fn(3, slot, g.vtx(C, q), g.vtx(C, p), g.vtx(C - step, a));
  }
  for (Int k = 1; k <= lv.cells - 2; k++) {
    Int s0 = k * step, s1 = s0 + step, m = (2 * k + 1) * lv.half;
    fn(4, k, g.vtx(s0, step), g.vtx(s1, step), g.vtx(m, 0));
    fn(5, k, g.vtx(s1, C - step), g.vtx(s0, C - step), g.vtx(m, C));
    fn(6, k, g.vtx(step, s1), g.vtx(step, s0), g.vtx(0, m));
    fn(7, k, g.vtx(C - step, s0), g.vtx(C - step, s1), g.vtx(C, m));
  }
}

// Calls fn(cell x, cell y, v00, v10, v01, v11) for every covered cell, rows outer.
template <typename Fn> void ForCells(const TerrainGrid &b, const TerrainLevel &lv, Fn &&fn) {
  const Int R = b.R, step = lv.step, lo = lv.lo, hi = lv.hi;
  for (Int y = lo; y <= hi; y++)
    for (Int x = lo, v00 = y * step * R + lo * step; x <= hi; x++, v00 += step) fn(x, y, v00, v00 + step, v00 + step * R, v00 + step * R + step);
}

// Calls fn(x, y) for every grid vertex a level can use, from (C, C) down to (0, 0), rows outer:
// the corners of its cells and, on the four borders, every vertex of the finest step.
template <typename Fn> void ForLevelVertices(const TerrainGrid &b, const TerrainLevel &lv, Fn &&fn) {
  const Int C = b.C, step0 = b.step0, level_step = lv.step;
  for (Int y = C; y >= 0; y -= step0) {
    Int step = y == 0 || y == C ? step0 : y % level_step ? C : level_step;
    for (Int x = C; x >= 0; x -= step) fn(x, y);
  }
}

void CountLevel(TerrainBuild &b, const TerrainLevel &lv) {
  const TerrainGrid g = b;
  ForLevelVertices(g, lv, [&g](Int x, Int y) { g.ref(g.vtx(x, y), 0).part = TerrainListEnd; });
  for (Int i = 0; i < b.parts.elms(); i++) b.parts[i].vertices = b.parts[i].triangles = 0;
  ForCells(b, lv, [&](Int x, Int y, Int v00, Int v10, Int v01, Int v11) {
    Int scan[4] = {v00, v10, v11, v01};
    Int part = TerrainFindPart(b, TerrainMaterialKey(b, scan, 4));
    UShort *corners = b.cellVertex[y * CellRow + x];
    Int k = 0;
    for (Int v : {v00, v10, v01, v11}) corners[k++] = TerrainRegister(b, v, part);
    b.parts[part].triangles += 2;
    b.cellPart[y * CellRow + x] = UShort(part);
  });
  if (!lv.z) return;
  ForStitches(b, lv, [&](Int family, Int slot, Int v0, Int v1, Int v2) {
    Int scan[3] = {v2, v1, v0};
    Int part = TerrainFindPart(b, TerrainMaterialKey(b, scan, 3));
    for (Int v : {v0, v1, v2}) TerrainRegister(b, v, part);
    b.parts[part].triangles++;
    b.borderPart[family * 128 + slot] = UShort(part);
  });
}

// The level gets one part per record; each record with vertices gets buffers of its format
// (unfilled: the vertex and index passes write every byte), locked for writing, and its
// component offsets. False when a buffer cannot be made or locked.
Bool CreateBuffers(TerrainBuild &b, MeshLod &level) {
  level.create(b.parts.elms());
  for (Int i = 0; i < b.parts.elms(); i++) {
    TerrainPartRecord &r = b.parts[i];
    if (!r.material[0] && !b.keepEmpty) r.vertices = r.triangles = 0;
    UInt format = VERTEX_POSITION | VERTEX_NORMAL | TRI_VERTICES;
    if (b.occlusion || b.hasColor()) format |= VERTEX_COLOR;
    if (r.material[1]) format |= VERTEX_MATERIAL;
    MeshRender &render = level.parts[size_t(i)].render;
    if (r.vertices && (!render.createBuffers(r.vertices, r.triangles, format, true, false) || !render.vertexBuffer.lock(LOCK_WRITE) ||
                       !render.indexBuffer.lock(LOCK_WRITE)))
      return false;
    r.triangles = 0;
    r.offset[OFS_POSITION] = SByte(render.vtxOfs(VERTEX_POSITION));
    r.offset[OFS_NORMAL] = SByte(render.vtxOfs(VERTEX_NORMAL));
    r.offset[OFS_COLOR] = SByte(render.vtxOfs(VERTEX_COLOR));
    r.offset[OFS_WEIGHTS] = SByte(render.vtxOfs(VERTEX_MATERIAL));
  }
  return true;
}

// Where a part's locked buffers are, gathered once per level so the vertex and index passes
// read no mesh part (null data: nothing to write).
struct TerrainPartOutput {
  Byte *vertices, *indices;
  Int vtxSize;
  Bool bit16;
};
using TerrainPartOutputs = Memt<TerrainPartOutput, 64 * Int(sizeof(TerrainPartOutput))>;

void GatherOutputs(const TerrainBuild &b, MeshLod &level, TerrainPartOutputs &out) {
  out.setNum(b.parts.elms());
  for (Int i = 0; i < b.parts.elms(); i++) {
    const MeshRender &render = level.parts[size_t(i)].render;
    out[i] = {render.vertexBuffer.lockData, render.indexBuffer.lockData, render.vertexBuffer.vtxSize, render.indexBuffer.bit16};
  }
}

void WriteVertices(const TerrainBuild &b, const TerrainLevel &lv, const TerrainPartOutputs &outputs) {
  // The colour of every vertex comes one way for the whole level.
  enum { GREY_OCCLUSION, COLOUR_TIMES_OCCLUSION, COLOUR } source = !b.occlusion ? COLOUR : b.hasColor() ? COLOUR_TIMES_OCCLUSION : GREY_OCCLUSION;
  const TerrainGrid g = b;
  const TerrainPartOutput *outs = outputs.data();
  const TerrainPartRecord *records = b.parts.data();
  ForLevelVertices(g, lv, [&](Int x, Int y) {
      Int v = g.vtx(x, y);
      for (Int k = 0; k < HeightmapMeshVertexParts && g.ref(v, k).part != TerrainListEnd; k++) {
        const TerrainVertexRef &ref = g.ref(v, k);
        const TerrainPartOutput &o = outs[ref.part];
        if (!o.vertices) continue;
        const TerrainPartRecord &r = records[ref.part];
        Byte *out = o.vertices + Long(ref.vertex) * o.vtxSize;
        Vec pos(b.tex[x], g.H(x, y), b.tex[y]);
        std::memcpy(out + r.offset[OFS_POSITION], &pos, sizeof(pos));
        std::memcpy(out + r.offset[OFS_NORMAL], &b.normal[v], 4);
        if (r.offset[OFS_WEIGHTS] >= 0) {
          UInt w = TerrainBlendWeights(b, v, r);
          std::memcpy(out + r.offset[OFS_WEIGHTS], &w, 4);
        }
        if (r.offset[OFS_COLOR] >= 0) {
          Color c;
          if (source == COLOUR) c = b.color.color(x >> lv.L, y >> lv.L);
          else if (source == COLOUR_TIMES_OCCLUSION) c = ColorMulRGB(b.color.color(x >> lv.L, y >> lv.L), b.ao[v]);
          else c = Color(b.ao[v], b.ao[v], b.ao[v], 255);
          std::memcpy(out + r.offset[OFS_COLOR], &c, 4);
        }
      }
  });
}

// Appends N triangles (3N vertex indices of the part) to its locked index buffer.
template <Int N> void PutIndices(TerrainPartRecord &r, const TerrainPartOutput &o, const UShort (&i)[3 * N]) {
  Long at = Long(r.triangles) * 3;
  r.triangles = UShort(r.triangles + N);
  if (o.bit16) {
    std::memcpy(o.indices + at * 2, i, sizeof i);
  } else {
    UInt wide[3 * N];
    for (Int k = 0; k < 3 * N; k++) wide[k] = i[k];
    std::memcpy(o.indices + at * 4, wide, sizeof wide);
  }
}

void WriteIndices(TerrainBuild &b, const TerrainLevel &lv, const TerrainPartOutputs &outputs) {
  const TerrainGrid g = b;
  const TerrainPartOutput *outs = outputs.data();
  TerrainPartRecord *records = b.parts.data();
  ForCells(g, lv, [&](Int x, Int y, Int, Int, Int, Int) {
    Int part = b.cellPart[y * CellRow + x];
    const TerrainPartOutput &ib = outs[part];
    if (!ib.indices) return;
    const UShort *corners = b.cellVertex[y * CellRow + x];
    UShort c00 = corners[0], c10 = corners[1], c01 = corners[2], c11 = corners[3];
    Int x0 = x * lv.step, y0 = y * lv.step, x1 = x0 + lv.step, y1 = y0 + lv.step;
    Flt d1 = g.H(x1, y0) - g.H(x0, y1), d0 = g.H(x0, y0) - g.H(x1, y1);
    if ((d1 < 0 ? -d1 : d1) > (d0 < 0 ? -d0 : d0)) {  // cut along (x0, y0)-(x1, y1)
      PutIndices<2>(records[part], ib, {c00, c01, c11, c11, c10, c00});
    } else {
      PutIndices<2>(records[part], ib, {c00, c01, c10, c10, c01, c11});
    }
  });
  if (lv.z)
    ForStitches(g, lv, [&](Int family, Int slot, Int v0, Int v1, Int v2) {
      Int part = b.borderPart[family * 128 + slot];
      const TerrainPartOutput &ib = outs[part];
      if (!ib.indices) return;
      PutIndices<1>(records[part], ib, {TerrainLookup(g, v0, part), TerrainLookup(g, v1, part), TerrainLookup(g, v2, part)});
    });
}

// Unlocks the level's buffers, gives every part its texture scale and materials (with the
// techniques of level z), and removes the parts left without geometry.
void FinishLevel(const TerrainBuild &b, const Heightmap &field, MeshLod &level, Int z, Flt tex_scale) {
  for (Int i = level.partCount() - 1; i >= 0; i--) {
    MeshPart &part = level.parts[size_t(i)];
    if (part.render.vertexBuffer.lockCount) part.render.vertexBuffer.unlock();
    if (part.render.indexBuffer.lockCount) part.render.indexBuffer.unlock();
    part.vtxHeightmap = tex_scale;
    const TerrainPartRecord &r = b.parts[i];
    part.setMaterials(field.material(r.material[0]), field.material(r.material[1]), field.material(r.material[2]), nullptr, z);
    if (!part.render.vtxs() && !part.render.triCount) level.remove(i);
  }
}

Bool BuildLevels(TerrainBuild &b, const Heightmap &field, Mesh &mesh, Flt tex_scale) {
  Int levels = BitHi(UInt(b.C));
  levels = (levels < 4 ? levels : 4) - b.lod;
  levels = levels < 1 ? 1 : levels;
  mesh.setLods(levels);
  Flt k = TerrainDistanceFactor(b);
  for (Int z = 0; z < levels; z++) {
    TerrainLevel lv(b, z);
    if (z && b.hasColor()) b.color.resize(b.color.size().x / 2 + 1, b.color.size().y / 2 + 1, FILTER_LINEAR, true, false, true);
    CountLevel(b, lv);
    MeshLod &level = mesh.lod(z);
    Bool made = CreateBuffers(b, level);
    Flt dist = Flt(1 << z) * (z == 3 ? 1.5f : 1.0f) * k;
    level.dist = dist * dist;
    if (!made) return false;
    TerrainPartOutputs outputs;
    GatherOutputs(b, level, outputs);
    WriteVertices(b, lv, outputs);
    WriteIndices(b, lv, outputs);
    FinishLevel(b, field, level, z, tex_scale);
  }
  for (Int z = levels - 1; z >= 1; z--)
    if (!mesh.lod(z).partCount()) mesh.removeLod(z);
  mesh.sortByMaterials();
  return true;
}
}  // namespace

void Heightmap::build(Mesh &mesh, Int lod, Flt tex_scale, Bool ambient_occlusion, const Heightmap *l, const Heightmap *r,
                      const Heightmap *b, const Heightmap *f, const Heightmap *lb, const Heightmap *lf, const Heightmap *rb,
                      const Heightmap *rf, Bool keep_empty, Mems<Byte> *temp) const {
  mesh.del();
  if (!is()) return;
  Mems<Byte> own;
  Mems<Byte> &work = temp ? *temp : own;
  work.setNum(HeightmapMeshWorkBytes);

  TerrainBuild state;
  state.R = resolution();
  state.C = state.R - 1;
  state.lod = lod < 0 ? 0 : lod > 2 ? 2 : lod;
  state.step0 = 1 << state.lod;
  state.heights = height_.data();
  state.heightPitch = Int(height_.pitch());
  const Heightmap *sides[SIDE_NUM] = {l, r, b, f, lb, lf, rb, rf};
  for (Int i = 0; i < SIDE_NUM; i++) state.side[i] = sides[i] && sides[i]->resolution() == state.R ? sides[i] : nullptr;
  state.occlusion = ambient_occlusion;
  state.keepEmpty = keep_empty;
  state.lists = reinterpret_cast<TerrainVertexRef *>(work.data());

  TerrainPrepass(state, *this, material_index_, material_weight_);
  mesh.box = Box(Vec(0, state.minY, 0), Vec(1, state.maxY, 1));
  mesh.lodCenter = Vec(0.5f, (state.minY + state.maxY) / 2, 0.5f);
  if (hasColor()) {
    color_.copy(state.color);
    for (Int i = 0; i < state.lod; i++)
      state.color.resize(state.color.size().x / 2 + 1, state.color.size().y / 2 + 1, FILTER_LINEAR, true, false, true);
  }
  if (!BuildLevels(state, *this, mesh, tex_scale)) mesh.del();
}
}  // namespace XN
