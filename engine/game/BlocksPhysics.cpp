// Blocks physics: per layer a triangle mesh of the exposed faces, merged into runs along rows
// and columns, and a static actor made from it.
#include "game/Blocks.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// The corners of a layer's collision quads, four per quad, each quad clockwise seen from
// outside the blocks.
struct BlocksQuads {
  Memc<Vec> corners;

  void add(const Vec &a, const Vec &b, const Vec &c, const Vec &d) {
    corners.add(a);
    corners.add(b);
    corners.add(c);
    corners.add(d);
  }
  void toMesh(MeshBase &mesh) const {
    const Int quads = corners.elms() / 4;
    mesh.create(corners.elms(), 0, 0, quads, 0);
    for (Int v = 0; v < corners.elms(); v++) mesh.position[v] = corners[v];
    for (Int q = 0; q < quads; q++) mesh.quadVertices[q] = VecI4(4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3);
  }
};

// The runs of one line of n cells: per stretch of solid cells, one run from its first exposed
// face to its last (covered faces between them are bridged), given to emit as [begin, end).
template <typename Solid, typename Exposed, typename Emit> void FaceRuns(Int n, Solid solid, Exposed exposed, Emit emit) {
  for (Int i = 0; i < n;) {
    if (!solid(i)) {
      i++;
      continue;
    }
    Int first = -1, last = -1;
    for (; i < n && solid(i); i++)
      if (exposed(i)) {
        if (first < 0) first = i;
        last = i;
      }
    if (first >= 0) emit(first, last + 1);
  }
}
}  // namespace

void Blocks::buildPhysics(const Matrix &matrix, const BoxI *rect, Bool create_actors) {
  const Int R = resolution_;
  Int begin = 0, y_min = 0, y_max = 0;
  if (rect) {
    const BoxI r(rect->min - VecI(1, 1, 1), rect->max + VecI(1, 1, 1));
    if (r.max.x < 0 || r.min.x >= R || r.max.z < 0 || r.min.z >= R) return;
    begin = layerIndex(r.min.y);
    y_min = r.min.y;
    y_max = r.max.y;
  }
  for (Int i = begin; i < layers_.elms(); i++) {
    BlocksLayer &l = layers_[i];
    const Int y = l.y;
    if (rect && (y < y_min || y > y_max)) break;
    const BlocksLayer *below = i > 0 && layers_[i - 1].y == y - 1 ? &layers_[i - 1] : nullptr;
    const BlocksLayer *above = i + 1 < layers_.elms() && layers_[i + 1].y == y + 1 ? &layers_[i + 1] : nullptr;
    auto solid = [&](Int x, Int z) { return inside(x, z) && l.cell(x, z, R); };
    const Flt y0 = Flt(y), y1 = Flt(y + 1);

    BlocksQuads quads;
    for (Int z = 0; z < R; z++) {
      const Flt z0 = Flt(z), z1 = Flt(z + 1);
      auto in_row = [&](Int x) { return solid(x, z); };
      FaceRuns(R, in_row, [&](Int x) { return !solid(x, z - 1); },
               [&](Int a, Int b) { quads.add(Vec(Flt(a), y1, z0), Vec(Flt(b), y1, z0), Vec(Flt(b), y0, z0), Vec(Flt(a), y0, z0)); });
      FaceRuns(R, in_row, [&](Int x) { return !solid(x, z + 1); },
               [&](Int a, Int b) { quads.add(Vec(Flt(b), y1, z1), Vec(Flt(a), y1, z1), Vec(Flt(a), y0, z1), Vec(Flt(b), y0, z1)); });
    }
    for (Int x = 0; x < R; x++) {
      const Flt x0 = Flt(x), x1 = Flt(x + 1);
      auto in_column = [&](Int z) { return solid(x, z); };
      FaceRuns(R, in_column, [&](Int z) { return !solid(x - 1, z); },
               [&](Int a, Int b) { quads.add(Vec(x0, y1, Flt(b)), Vec(x0, y1, Flt(a)), Vec(x0, y0, Flt(a)), Vec(x0, y0, Flt(b))); });
      FaceRuns(R, in_column, [&](Int z) { return !solid(x + 1, z); },
               [&](Int a, Int b) { quads.add(Vec(x1, y1, Flt(a)), Vec(x1, y1, Flt(b)), Vec(x1, y0, Flt(b)), Vec(x1, y0, Flt(a))); });
    }
    for (Int z = 0; z < R; z++) {
      const Flt z0 = Flt(z), z1 = Flt(z + 1);
      auto in_row = [&](Int x) { return solid(x, z); };
      FaceRuns(R, in_row, [&](Int x) { return !below || !below->cell(x, z, R); },
               [&](Int a, Int b) { quads.add(Vec(Flt(a), y0, z0), Vec(Flt(b), y0, z0), Vec(Flt(b), y0, z1), Vec(Flt(a), y0, z1)); });
      FaceRuns(R, in_row, [&](Int x) { return !above || !above->cell(x, z, R); },
               [&](Int a, Int b) { quads.add(Vec(Flt(a), y1, z1), Vec(Flt(b), y1, z1), Vec(Flt(b), y1, z0), Vec(Flt(a), y1, z0)); });
    }

    MeshBase mesh;
    quads.toMesh(mesh);
    mesh.transform(matrix);
    l.actor.del();
    l.phys.createMesh(mesh);
    if (create_actors && l.phys.type != PHYS_NONE) l.actor.create(l.phys, 0, Vec(1, 1, 1), false);
  }
}

void Blocks::createActors() {
  for (Int i = layers_.elms() - 1; i >= 0; i--) {
    BlocksLayer &l = layers_[i];
    if (l.phys.type != PHYS_NONE) l.actor.create(l.phys, 0, Vec(1, 1, 1), false);
  }
}

void Blocks::delActors() {
  for (Int i = layers_.elms() - 1; i >= 0; i--) layers_[i].actor.del();
}
}  // namespace XN
