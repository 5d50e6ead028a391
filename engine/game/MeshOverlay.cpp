/*
 * Cuts a mesh's triangles and quads down to what lies inside an oriented box and keeps one render
 * buffer per surviving level. Both public cuts reset the overlay and meet in create, which turns
 * the matrix into six planes, rejects a mesh wholly in front of one, then runs each level's parts
 * through OverlayCut. The technique is chosen last, once levels and material are in place. save
 * and load share one field order, and a failed cut or load leaves the overlay empty.
 */
#include "game/MeshOverlay.h"

#include "file/File.h"
#include "geometry/BoxCuts.h"
#include "geometry/PolyClip.h"
#include "graphics/LodDist.h"
#include "math/VecGeometry.h"
#include "memory/Memc.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
// The six faces of the cube -1..1 under m, each facing out: +x, -x, +y, -y, +z, -z.
void OverlayPlanes(const Matrix &m, Plane (&planes)[6]) {
  const Vec axes[3] = {m.x, m.y, m.z};
  for (Int a = 0; a < 3; a++) {
    // The point on each face uses the full axis, which carries the box's half size; only the
    // normal is made unit length.
    Vec n = axes[a];
    n.normalize();
    planes[a * 2] = Plane{m.pos + axes[a], n};
    planes[a * 2 + 1] = Plane{m.pos - axes[a], -n};
  }
}

// Whether every corner of box (under mesh_matrix when given) lies in front of one of the planes.
Bool OverlayMisses(const Box &box, const Matrix *mesh_matrix, const Plane (&planes)[6]) {
  Vec corners[8];
  box.toCorners(corners);
  if (mesh_matrix)
    for (Vec &c : corners) c *= *mesh_matrix;
  // One plane with all eight corners in front proves a miss; a corner exactly on it (distance 0)
  // is not in front. False proves no overlap: the clipping may still keep nothing.
  for (const Plane &p : planes) {
    Bool all_front = true;
    for (const Vec &c : corners)
      if (DistPointPlane(c, p.pos, p.normal) <= 0) {
        all_front = false;
        break;
      }
    if (all_front) return true;
  }
  return false;
}

// The polygons of one level cut by the planes, fanned into triangles of their own vertices.
struct OverlayCut {
  const Plane (&planes)[6];
  const Box &box;
  const Matrix *mesh_matrix;
  Memc<Vec> a, b;       // the clipper's two buffers, used in turn
  Memc<Vec> positions;  // the kept triangles, three corners each

  void face(const Vec *corner, Int corners) {
    a.clear();
    Box face_box(corner[0], corner[0]);
    for (Int i = 0; i < corners; i++) {
      Vec p = corner[i];
      if (mesh_matrix) p *= *mesh_matrix;
      a.add(p);
      face_box.include(p);
    }
    // Both boxes are axis-aligned in the space of the cut, so this cheap test spares far-off faces
    // the six clips.
    if (!Cuts(face_box, box)) return;
    Memc<Vec> *in = &a, *out = &b;
    // Each clip's output becomes the next one's input, so after the swap in holds the latest
    // polygon. With fewer than three corners nothing is left, and the face adds no triangle.
    for (Int i = 5; i >= 0; i--) {
      ClipPoly(*in, planes[i], *out);
      if (out->elms() < 3) return;
      std::swap(in, out);
    }
    // A fan around corner 0, valid because the clipped polygon is convex: five corners give 0-1-2,
    // 0-2-3 and 0-3-4.
    for (Int i = 2; i < in->elms(); i++) positions.add((*in)[0]).add((*in)[i - 1]).add((*in)[i]);
  }

  void part(const MeshPart &part) {
    const Material *m = part.material(0).get();
    // A range test, so it depends on the order of the technique enum; only the part's first
    // material is asked.
    if (m && m->technique >= MT_ALPHA_TEST && m->technique <= MT_TEST_BLEND_LIGHT_POS2) return;  // alpha-tested
    MeshBase geometry(part, VERTEX_POSITION | TRI_VERTICES | QUAD_VERTICES);
    if (!geometry.position) return;
    for (Int i = geometry.quadCount - 1; i >= 0; i--) {
      const VecI4 &q = geometry.quadVertices[i];
      const Vec corner[4] = {geometry.position[q.x], geometry.position[q.y], geometry.position[q.z], geometry.position[q.w]};
      face(corner, 4);
    }
    for (Int i = geometry.triCount - 1; i >= 0; i--) {
      const VecI &t = geometry.triVertices[i];
      const Vec corner[3] = {geometry.position[t.x], geometry.position[t.y], geometry.position[t.z]};
      face(corner, 3);
    }
  }
};

// The bytes a stored level takes at least: its dist and a buffer body's version.
constexpr Long OverlayLevelMinBytes = 4 + 1;
// lod_center, box and matrix.
constexpr Int OverlayFrameFloats = 3 + 6 + 12;
}  // namespace

MeshOverlay &MeshOverlay::del() {
  lods_.del();
  material_ = nullptr;
  technique_ = nullptr;
  lod_center_ = Vec(0, 0, 0);
  box_ = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  matrix_.identity();
  return *this;
}

Bool MeshOverlay::createLocal(const Mesh &mesh, const MaterialPtr &material, const Matrix &overlay_matrix, const Matrix *mesh_matrix) {
  del();
  Matrix local = overlay_matrix;
  // Dividing by the mesh's matrix brings the box into mesh space, so the vertices are cut unmoved
  // and create gets no mesh matrix.
  if (mesh_matrix) overlay_matrix.div(*mesh_matrix, local, false);
  return create(mesh, material, local, nullptr);
}

Bool MeshOverlay::createWorld(const Mesh &mesh, const MaterialPtr &material, const Matrix &overlay_matrix, const Matrix *mesh_matrix) {
  del();
  return create(mesh, material, overlay_matrix, mesh_matrix);
}

Bool MeshOverlay::create(const Mesh &mesh, const MaterialPtr &material, const Matrix &cut_matrix, const Matrix *mesh_matrix) {
  if (!mesh.partCount()) return false;
  Plane planes[6];
  OverlayPlanes(cut_matrix, planes);
  Box box(Vec(-1, -1, -1), Vec(1, 1, 1));
  box *= cut_matrix;
  if (OverlayMisses(mesh.box, mesh_matrix, planes)) return false;
  const Flt scale = mesh_matrix ? mesh_matrix->maxScale() : 1;

  OverlayCut cut{planes, box, mesh_matrix, {}, {}, {}};
  Box bounds;
  for (Int l = 0; l < mesh.lodCount(); l++) {
    const MeshLod &level = mesh.lod(l);
    cut.positions.clear();
    for (Int p = level.partCount() - 1; p >= 0; p--) cut.part(level.parts[size_t(p)]);
    const Int tris = cut.positions.elms() / 3;
    // Empty levels are skipped, so an index in lods_ need not match the mesh's level index.
    if (!tris) continue;
    MeshBase geometry(tris * 3, 0, tris, 0, VERTEX_POSITION | TRI_VERTICES);
    for (Int i = 0; i < tris * 3; i++) geometry.position[i] = cut.positions[i];
    for (Int i = 0; i < tris; i++) geometry.triVertices[i] = VecI(i * 3, i * 3 + 1, i * 3 + 2);
    MeshOverlayLod &lod = lods_.New();
    // dist is a squared measure, so the scale enters twice: at scale 2 a level starting at 100
    // starts at 400.
    lod.dist = level.dist * scale * scale;
    if (!lod.render.create(geometry)) {
      del();
      return false;
    }
    if (lods_.elms() == 1) bounds.from(geometry);  // the box and centre of the first level
  }
  if (!lods_.elms()) return false;
  box_ = bounds;
  lod_center_ = (bounds.min + bounds.max) * 0.5f;
  matrix_ = cut_matrix;
  material_ = material;
  chooseTechnique();
  return true;
}

MeshOverlay &MeshOverlay::material(const MaterialPtr &material) {
  material_ = material;
  chooseTechnique();
  return *this;
}

Int MeshOverlay::lodIndex(Flt measure) const {
  if (lods_.elms() < 2) return lods_.elms() ? 0 : -1;
  // Searched from the last level down, with dists rising: for 0, 100 and 400 a measure of 150
  // gives 1 and 400 gives 2. The first level's dist is not looked at, as that level is the
  // fallback.
  for (Int i = lods_.elms() - 1; i > 0; i--)
    if (lods_[i].dist <= measure) return i;
  return 0;
}

const MeshRender &MeshOverlay::lod(const Matrix &matrix) const {
  return lods_[lods_.elms() < 2 ? 0 : lodIndex(GetLodDist2(lod_center_, matrix))].render;
}

Bool MeshOverlay::save(File &f, CChar *path) const {
  f.putVarUInt(0);
  f.putUInt(UInt(lods_.elms()));
  if (!lods_.elms()) return f.ok();
  const Flt frame[OverlayFrameFloats] = {lod_center_.x, lod_center_.y, lod_center_.z, box_.min.x,    box_.min.y,    box_.min.z,    box_.max.x,
                                         box_.max.y,    box_.max.z,    matrix_.x.x,   matrix_.x.y,   matrix_.x.z,   matrix_.y.x,   matrix_.y.y,
                                         matrix_.y.z,   matrix_.z.x,   matrix_.z.y,   matrix_.z.z,   matrix_.pos.x, matrix_.pos.y, matrix_.pos.z};
  f.put(frame, Int(sizeof(frame)));
  if (!material_.save(f, path)) return false;
  for (const MeshOverlayLod &l : lods_) {
    f.put(l.dist);
    if (!l.render.save(f)) return false;
  }
  return f.ok();
}

Bool MeshOverlay::load(File &f, CChar *path) {
  del();
  if (f.getVarUInt() == 0) {
    const UInt count = f.getUInt();
    if (f.ok() && !count) return true;
    // The frame, at least one byte of material and each level's least bytes must be there.
    if (f.ok() && Long(count) * OverlayLevelMinBytes <= f.left() - Long(sizeof(Flt)) * OverlayFrameFloats - 1) {
      Flt frame[OverlayFrameFloats];
      f.get(frame, Int(sizeof(frame)));
      lod_center_ = Vec(frame[0], frame[1], frame[2]);
      box_ = Box(Vec(frame[3], frame[4], frame[5]), Vec(frame[6], frame[7], frame[8]));
      matrix_ = Matrix(Vec(frame[9], frame[10], frame[11]), Vec(frame[12], frame[13], frame[14]), Vec(frame[15], frame[16], frame[17]),
                       Vec(frame[18], frame[19], frame[20]));
      Bool ok = material_.load(f, path);
      // The size check bounds count before this allocation: three levels need 84 bytes of frame, 1
      // of material and 15 of levels, 100 in all.
      lods_.setNum(Int(count));
      // After one failure ok stays false and short-circuits the remaining reads.
      for (MeshOverlayLod &l : lods_) ok = ok && f.get(l.dist) && l.render.load(f);
      if (ok && f.ok()) {
        chooseTechnique();
        return true;
      }
    }
  }
  del();
  return false;
}
}  // namespace XN
