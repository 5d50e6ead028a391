// PhysPart: shape, hull and mesh parts; cooking, transforms and the kept representations.
#include "physics/PhysPart.h"

#include "services/ErrorExit.h"
#include "geometry/Ball.h"
#include "geometry/Capsule.h"
#include "geometry/Tube.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"

namespace XN {

namespace {

// Hulls and meshes: their geometry changed by edit and cooked again into the part.
template <typename Edit> Bool PhysRecook(PhysPart &part, Edit edit) {
  // A separate copy is needed, because the create calls below empty the part before they cook.
  MeshBase mesh(part);
  edit(mesh);
  // The density is passed by value, so it outlives that reset. A hull is cooked from its edited
  // faces first; a mesh always comes back with density 1.
  return part.type == PHYS_CONVEX ? part.createConvexTry(mesh, part.density, true) : part.createMeshTry(mesh, false);
}

// A new mesh of the type cooked from src into the (empty) part, with its box and backend mesh.
Bool PhysCook(PhysPart &part, const MeshBase &src, PHYS_TYPE type, Flt density, Bool mesh_is_hull, Bool keep_face_remap) {
  PhysMesh *m = PhysMesh::New();
  // Set before cook, which picks hull or mesh by it.
  m->type = type;
  if (!m->cook(src, mesh_is_hull, keep_face_remap)) {
    // Drops the only reference, which deletes the mesh; the part stays empty.
    m->release();
    return false;
  }
  // Taken from the source, as the new mesh holds only a stream and has no base to measure.
  src.getBox(m->box);
  // The result is not needed: without physics the stream is kept and the backend mesh can be made
  // later.
  m->createSdkObjects();
  // The part takes over the reference that New returned, so none is added.
  part.mesh = m;
  part.type = type;
  part.density = density;
  return true;
}

// A reflection: the shape's, or the geometry's re-cooked (the result is not checked).
PhysPart &PhysMirror(PhysPart &part, Shape &(Shape::*shape_mirror)(), MeshBase &(MeshBase::*mesh_mirror)()) {
  if (part.type == PHYS_SHAPE)
    (part.shape.*shape_mirror)();
  else if (part.type == PHYS_CONVEX || part.type == PHYS_MESH)
    PhysRecook(part, [&](MeshBase &m) { (m.*mesh_mirror)(); });
  return part;
}

void PhysCookFailed(PHYS_TYPE type) { ErrorExit(type == PHYS_CONVEX ? u"PhysPart::createConvex" : u"PhysPart.createMesh"); }
}  // namespace

PhysPart::PhysPart(const OBox &obox, Flt d) { create(Shape(obox), d); }
PhysPart::PhysPart(const Ball &ball, Flt d) { create(Shape(ball), d); }
PhysPart::PhysPart(const Capsule &capsule, Flt d) { create(Shape(capsule), d); }
PhysPart::PhysPart(const Tube &tube, Flt d) { create(Shape(tube), d); }

PhysPart &PhysPart::operator=(const PhysPart &src) {
  // Without this test, del would destroy the very mesh about to be copied.
  if (this == &src) return *this;
  del();
  density = src.density;
  shape = src.shape;
  type = src.type;
  if (src.mesh) {
    mesh = PhysMesh::New();
    // A deep copy, so later changes to either part do not reach the other.
    mesh->copy(*src.mesh);
  }
  return *this;
}

PhysPart &PhysPart::del() {
  // Gives up this part's reference only; a mesh that others hold lives on.
  if (mesh) mesh->release();
  mesh = nullptr;
  type = PHYS_NONE;
  density = 0;
  shape = Shape();
  return *this;
}

PhysPart &PhysPart::create(const Shape &s, Flt d) {
  // Resets the part's shape too, so s must not refer to this part's own shape.
  del();
  type = PHYS_SHAPE;
  shape = s;
  density = d;
  return *this;
}

Bool PhysPart::createConvexTry(const MeshBase &src, Flt d, Bool mesh_is_hull) {
  del();
  // A source without vertices succeeds and leaves the part empty, so true does not promise a hull.
  return src.vertexCount <= 0 || PhysCook(*this, src, PHYS_CONVEX, d, mesh_is_hull, false);
}

Bool PhysPart::createMeshTry(const MeshBase &src, Bool keep_face_remap) {
  del();
  // Points alone count as empty here, unlike for a hull, which can be built from them.
  if (src.vertexCount <= 0 || ((!src.triVertices || src.triCount <= 0) && (!src.quadVertices || src.quadCount <= 0))) return true;
  // Meshes take no density from the caller; it is fixed at 1.
  return PhysCook(*this, src, PHYS_MESH, 1, false, keep_face_remap);
}

// Only positions and faces are merged, since cooking reads nothing else.
MeshBase &PhysCookMerge(MeshBase &mesh, const MeshLod &lod) { return mesh.create(lod, VERTEX_POSITION | TRI_VERTICES | QUAD_VERTICES, false); }

Bool PhysPart::createConvexTry(const MeshLod &lod, Flt d, Bool mesh_is_hull) {
  MeshBase mesh;
  return createConvexTry(PhysCookMerge(mesh, lod), d, mesh_is_hull);
}
Bool PhysPart::createMeshTry(const MeshLod &lod, Bool keep_face_remap) {
  MeshBase mesh;
  return createMeshTry(PhysCookMerge(mesh, lod), keep_face_remap);
}

PhysPart &PhysPart::createConvex(const MeshBase &src, Flt d, Bool mesh_is_hull) {
  // An empty source is no failure, so the program goes on and the returned part may have no type.
  if (!createConvexTry(src, d, mesh_is_hull)) PhysCookFailed(PHYS_CONVEX);
  return *this;
}
PhysPart &PhysPart::createConvex(const MeshLod &lod, Flt d, Bool mesh_is_hull) {
  if (!createConvexTry(lod, d, mesh_is_hull)) PhysCookFailed(PHYS_CONVEX);
  return *this;
}
PhysPart &PhysPart::createMesh(const MeshBase &src, Bool keep_face_remap) {
  if (!createMeshTry(src, keep_face_remap)) PhysCookFailed(PHYS_MESH);
  return *this;
}
PhysPart &PhysPart::createMesh(const MeshLod &lod, Bool keep_face_remap) {
  if (!createMeshTry(lod, keep_face_remap)) PhysCookFailed(PHYS_MESH);
  return *this;
}

Bool PhysPart::getBox(Box &box) const {
  if (type == PHYS_SHAPE) {
    box.from(shape);
    return true;
  }
  if ((type == PHYS_CONVEX || type == PHYS_MESH) && mesh) {
    // The box stored at cooking time, so it stays available after base has been freed.
    box = mesh->box;
    return true;
  }
  // The zero box is only a filler; callers tell by false that the part has no bounds.
  box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  return false;
}

// Hulls and meshes report 0, which is why they add nothing to a body's mass.
Flt PhysPart::volume() const { return type == PHYS_SHAPE ? shape.volume() : 0; }
Flt PhysPart::area() const { return type == PHYS_SHAPE ? shape.area() : 0; }

// A shape is changed in place. A hull or mesh has its vertices moved and is cooked into a new
// PhysMesh, so the cost grows with the geometry, and a Bullet tree kept in the old one does not
// carry over.
PhysPart &PhysPart::transform(const Matrix3 &matrix) {
  if (type == PHYS_SHAPE)
    shape *= matrix;
  else if ((type == PHYS_CONVEX || type == PHYS_MESH) && !PhysRecook(*this, [&](MeshBase &m) { m.transform(matrix); }))
    PhysCookFailed(type);
  return *this;
}

PhysPart &PhysPart::transform(const Matrix &matrix) {
  if (type == PHYS_SHAPE)
    shape *= matrix;
  else if ((type == PHYS_CONVEX || type == PHYS_MESH) && !PhysRecook(*this, [&](MeshBase &m) { m.transform(matrix); }))
    PhysCookFailed(type);
  return *this;
}

PhysPart &PhysPart::mirrorX() { return PhysMirror(*this, &Shape::mirrorX, &MeshBase::mirrorX); }
PhysPart &PhysPart::mirrorY() { return PhysMirror(*this, &Shape::mirrorY, &MeshBase::mirrorY); }
PhysPart &PhysPart::mirrorZ() { return PhysMirror(*this, &Shape::mirrorZ, &MeshBase::mirrorZ); }

void PhysPart::draw(const Color &color) const {
  if (type == PHYS_SHAPE)
    shape.draw(color, false);
  else if ((type == PHYS_CONVEX || type == PHYS_MESH) && mesh)
    mesh->draw(color);
}

Bool PhysPart::setData(Bool keep_base, Bool keep_cooked, Bool bullet, Bool *changed) {
  // Cleared first, because parts without cooked geometry return before anything else writes it.
  if (changed) *changed = false;
  if ((type != PHYS_CONVEX && type != PHYS_MESH) || !mesh) return true;
  PhysMesh *copy = PhysMesh::New();
  // Works on a copy since other parts may hold the same mesh. The copy has no backend mesh of its
  // own until createSdkObjects makes one.
  copy->copy(*mesh);
  Bool ok = copy->setData(keep_base, keep_cooked, bullet, changed);
  // Released only now, as it was the source of the copy. The copy takes its place even when ok is
  // false.
  mesh->release();
  mesh = copy;
  return ok;
}

PhysPart &PhysPart::freeHelperData() {
  // The mesh keeps its box and one form of its geometry, so getBox still answers afterwards.
  if (mesh) mesh->freeHelperData();
  return *this;
}
}  // namespace XN
