// Vertex values shared across geometries: one position record per vertex, matched by position,
// then each named array summed per place into a list of its own (so a geometry without the
// array neither gives nor takes) and written back.
#include "mesh/WeldAcrossParts.h"

#include "geometry/Box.h"
#include "memory/Memc.h"
#include "mesh/MatchPositions.h"

namespace XN {
namespace {
struct PositionRecord {
  Vec pos;
  Int rep;
  Int vtx;   // vertex index in its geometry
  Int base;  // index of its geometry
};

void ListRecords(MeshBase *const bases[], Int num, const Box &box, Flt pos_eps, Memc<PositionRecord> &records) {
  for (Int b = 0; b < num; b++) {
    const MeshBase &m = *bases[b];
    if (!m.position) continue;
    for (Int v = m.vertexCount - 1; v >= 0; v--) records.New() = PositionRecord{m.position[v], 0, v, b};
  }
  MatchPositions(Memp<PositionRecord>(records), box, pos_eps);
}

Vec Finish(const Vec &sum, Int, Bool normalize) {
  Vec v = sum;
  if (normalize) v.normalize();
  return v;
}
template <typename T> T Finish(const T &sum, Int count, Bool) { return sum * (1.0f / Flt(count)); }

// The array of every geometry that has it, summed per place (the representative's own value
// first, then the other members from the last record to the first), then the normalised sum or
// the mean written to every member.
template <typename T>
void ShareArray(MeshBase *const bases[], const Memc<PositionRecord> &records, T *MeshBase::*array, Bool normalize) {
  Int n = records.elms();
  Memc<T> sum;
  Memc<Int> count;
  sum.setNumZero(n);
  count.setNumZero(n);
  for (Int r = 0; r < n; r++) {
    const PositionRecord &rec = records[r];
    if (rec.rep == r && bases[rec.base]->*array) sum[r] = (bases[rec.base]->*array)[rec.vtx], count[r] = 1;
  }
  for (Int r = n - 1; r >= 0; r--) {
    const PositionRecord &rec = records[r];
    if (rec.rep == r || !(bases[rec.base]->*array)) continue;
    sum[rec.rep] += (bases[rec.base]->*array)[rec.vtx];
    count[rec.rep]++;
  }
  for (Int r = 0; r < n; r++)
    if (records[r].rep == r && count[r]) sum[r] = Finish(sum[r], count[r], normalize);
  for (const PositionRecord &rec : records)
    if (T *values = bases[rec.base]->*array) values[rec.vtx] = sum[rec.rep];
}
}  // namespace

void WeldValuesAcross(MeshBase *const bases[], Int num, const Box &box, UInt flag, Flt pos_eps) {
  Memc<PositionRecord> records;
  ListRecords(bases, num, box, pos_eps, records);
  if (flag & VERTEX_POSITION)
    for (const PositionRecord &rec : records) bases[rec.base]->position[rec.vtx] = records[rec.rep].pos;
  if (flag & VERTEX_NORMAL) ShareArray(bases, records, &MeshBase::normal, true);
  if (flag & VERTEX_TANGENT) ShareArray(bases, records, &MeshBase::tangent, true);
  if (flag & VERTEX_BINORMAL) ShareArray(bases, records, &MeshBase::binormal, true);
  if (flag & VERTEX_POSITION2) ShareArray(bases, records, &MeshBase::position2, false);
  if (flag & VERTEX_UV0) ShareArray(bases, records, &MeshBase::uv0, false);
  if (flag & VERTEX_UV1) ShareArray(bases, records, &MeshBase::uv1, false);
  if (flag & VERTEX_UV2) ShareArray(bases, records, &MeshBase::uv2, false);
  if (flag & VERTEX_SIZE) ShareArray(bases, records, &MeshBase::size, false);
}

void ZeroSeamAlphaAcross(MeshBase *const bases[], Int num, const Box &box) {
  Memc<PositionRecord> records;
  ListRecords(bases, num, box, 0.001f, records);
  Memc<Bool> marked;
  marked.setNumZero(records.elms());
  for (Int r = 0; r < records.elms(); r++) {
    const PositionRecord &rec = records[r], &rep = records[rec.rep];
    if (rec.rep == r) continue;
    const Vec *a = bases[rec.base]->normal, *b = bases[rep.base]->normal;
    if (!a || !b || Dot(a[rec.vtx], b[rep.vtx]) < 0.995f) marked[rec.rep] = true;
  }
  for (Int r = records.elms() - 1; r >= 0; r--) {
    const PositionRecord &rec = records[r];
    MeshBase &m = *bases[rec.base];
    if (!marked[rec.rep] || !m.normal) continue;
    if (!m.color) {
      m.include(VERTEX_COLOR);
      for (Int v = 0; v < m.vertexCount; v++) m.color[v] = Color(255, 255, 255, 255);
    }
    m.color[rec.vtx].a = 0;
  }
}
}  // namespace XN
