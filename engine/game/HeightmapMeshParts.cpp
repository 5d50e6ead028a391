// The terrain build's parts: the material set of a cell or stitching triangle by the histogram
// rule, the part records found by that key, the per-vertex lists of the work buffer that map a
// grid vertex to its vertex in each part (their stop), and the blend weights of a vertex for a part.
#include <cstring>

#include "services/ErrorExit.h"
#include "game/HeightmapMesh.h"
#include "math/Rounding.h"

namespace XN {
namespace {
struct RankedMaterial {
  Int index, total;
};


// Whether the vertices all carry the material bytes of the first.
Bool UniformMaterial(const TerrainBuild &b, const Int *vertices, Int count) {
  for (Int k = 1; k < count; k++)
    if (b.material[vertices[k]] != b.material[vertices[0]]) return false;
  return true;
}

// The histogram rule itself.
UInt MaterialSetKey(TerrainBuild &b, const Int *vertices, Int count) {
  for (Int k = 0; k < count; k++) {
    const Byte *i = b.index(vertices[k]);
    if (!(i[0] | i[1] | i[2])) return 0;
  }
  for (Int k = 0; k < count; k++) {
    const Byte *i = b.index(vertices[k]), *w = b.weights(vertices[k]);
    b.histogram[i[0]] += w[0], b.histogram[i[1]] += w[1], b.histogram[i[2]] += w[2];
  }
  // Each index once, in the scan order (slots 2, 1, 0 of each vertex in turn), into a list
  // ordered by total where an equal total met later ranks lower; every total is cleared again.
  RankedMaterial top[3];
  Int kept = 0;
  for (Int k = 0; k < count; k++) {
    const Byte *i = b.index(vertices[k]);
    for (Int s = 2; s >= 0; s--) {
      Int m = i[s], total = b.histogram[m];
      if (!total) continue;
      b.histogram[m] = 0;
      if (!m) continue;
      Int at = 0;
      while (at < kept && top[at].total >= total) at++;
      if (at >= 3) continue;
      for (Int e = (kept < 3 ? kept : 2); e > at; e--) top[e] = top[e - 1];
      top[at] = {m, total};
      if (kept < 3) kept++;
    }
  }
  if (kept >= 2 && Flt(top[0].total) * 0.055f >= Flt(top[1].total)) kept = 1;
  else if (kept == 3 && Flt(top[0].total + top[1].total) * 0.055f >= Flt(top[2].total)) kept = 2;
  Int m[3] = {kept > 0 ? top[0].index : 0, kept > 1 ? top[1].index : 0, kept > 2 ? top[2].index : 0};
  // Descending numeric order.
  for (Int a = 0; a < 2; a++)
    for (Int c = a + 1; c < 3; c++)
      if (m[c] > m[a]) {
        Int t = m[a];
        m[a] = m[c], m[c] = t;
      }
  return UInt(m[0]) | UInt(m[1]) << 8 | UInt(m[2]) << 16;
}
}  // namespace

UInt TerrainMaterialKeyOf(TerrainBuild &b, const Int *vertices, Int count) {
  UInt key = MaterialSetKey(b, vertices, count);
  if (UniformMaterial(b, vertices, count)) {
    b.uniformMaterial = b.material[vertices[0]];
    b.uniformCount = count;
    b.uniformKey = key;
  }
  return key;
}

void TerrainInconsistent() { ErrorExit(u"VMC"); }

Int TerrainFindPartOf(TerrainBuild &b, UInt key) {
  Int found = b.parts.elms() - 1;
  for (; found >= 0; found--) {
    UInt k;
    std::memcpy(&k, &b.parts[found], 4);
    if (k == key) break;
  }
  if (found < 0) {
    found = b.parts.elms();
    TerrainPartRecord &r = b.parts.New();
    std::memcpy(&r, &key, 4);
    r.offset[0] = r.offset[1] = r.offset[2] = r.offset[3] = -1;
    r.vertices = r.triangles = 0;
  }
  b.lastKey = key;
  b.lastPart = found;
  return found;
}

UInt TerrainBlendWeights(const TerrainBuild &b, Int v, const TerrainPartRecord &record) {
  const Byte *i = b.index(v), *w = b.weights(v);
  Int weight[3];
  for (Int m = 0; m < 3; m++) {
    Int material = record.material[m];
    weight[m] = !material ? 0 : i[0] == material ? w[0] : i[1] == material ? w[1] : i[2] == material ? w[2] : 0;
  }
  Int sum = weight[0] + weight[1] + weight[2];
  Flt f = sum ? 255.0f / Flt(sum) : 0;
  Int b1 = RoundInt(Flt(weight[1]) * f), b2 = RoundInt(Flt(weight[2]) * f);
  b1 = b1 > 255 ? 255 : b1, b2 = b2 > 255 ? 255 : b2;
  Int b0 = 255 - b1 - b2;
  return UInt(b0 < 0 ? 0 : b0) | UInt(b1) << 8 | UInt(b2) << 16;
}
}  // namespace XN
