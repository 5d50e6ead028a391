// MeshContacts: a step's contacts against a triangle mesh gathered, turned back to the surface on
// inner edges and reduced to the four that span the most.
#include "physics/backend/MeshContacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPolyhedralContactClipping.h>
#include <btBulletCollisionCommon.h>

#include <new>
#include <vector>

#include "base/Types.h"
#include "physics/backend/HullShape.h"

namespace XN::Backend {
namespace {
struct MeshContactPoint {
  btVector3 normal, point;  // on the mesh, the normal towards the convex body
  btScalar depth;
  int part, index;  // the triangle's
};

Bool MeshContactIsMesh(const btCollisionShape *shape) {
  return shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE || shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}


// The point's normal turned back within the angles of the triangle's neighbours when it lies on
// one of its inner edges. Bullet's adjustment finds the mesh through the body's own shape and
// reads the point's position in the triangle's frame: for a mesh inside a compound it is given a
// stand-in body made of the mesh alone, at the mesh's place.
void MeshContactEdges(btManifoldPoint &point, const btCollisionObjectWrapper *convex, const btCollisionObjectWrapper *triangle, int part, int index) {
  const btCollisionObjectWrapper *mesh = triangle->m_parent;
  if (!mesh || !MeshContactIsMesh(mesh->getCollisionShape())) return;
  point.m_localPointB = triangle->getWorldTransform().invXform(point.m_positionWorldOnB);
  if (triangle->getCollisionObject()->getCollisionShape() == mesh->getCollisionShape()) {
    btAdjustInternalEdgeContacts(point, triangle, convex, part, index);
    return;
  }
  btCollisionObject stand_in;
  stand_in.setCollisionShape(const_cast<btCollisionShape *>(mesh->getCollisionShape()));
  stand_in.setWorldTransform(mesh->getWorldTransform());
  btCollisionObjectWrapper on_stand_in(nullptr, triangle->getCollisionShape(), &stand_in, triangle->getWorldTransform(), part, index);
  btAdjustInternalEdgeContacts(point, &on_stand_in, convex, part, index);
}

// Gathers the points the triangles give instead of adding them to the manifold, each point on an
// inner edge turned back to the surface.
class MeshContactGather : public MeshFaceContacts::Result {
 public:
  MeshContactGather(const btCollisionObjectWrapper *convex, btScalar breaking, std::vector<MeshContactPoint> &points)
      : convex_(convex), breaking_(breaking), points_(points) {}
  void setTriangle(const btCollisionObjectWrapper *triangle, int part, int index) override { triangle_ = triangle, part_ = part, index_ = index; }
  void addContactPoint(const btVector3 &normal, const btVector3 &at, btScalar depth) override {
    if (depth > breaking_) return;
    btManifoldPoint p;
    p.m_normalWorldOnB = normal;
    p.m_positionWorldOnB = at;
    p.m_positionWorldOnA = at + normal * depth;
    p.m_distance1 = depth;
    MeshContactEdges(p, convex_, triangle_, part_, index_);
    points_.push_back({p.m_normalWorldOnB, p.m_positionWorldOnB, depth, part_, index_});
  }

 private:
  const btCollisionObjectWrapper *convex_, *triangle_ = nullptr;
  btScalar breaking_;
  int part_ = 0, index_ = 0;
  std::vector<MeshContactPoint> &points_;
};

// The arrays a pair's triangles are worked in, over room of their own (Bullet's arrays take
// buffers they then do not free), so that no triangle allocates: a triangle's polyhedron as
// Bullet makes it (its corners, edges and two faces, front and back) and its corners in the
// world, clipped (a triangle clipped by a box's faces has at most nine corners).
struct MeshContactRoom {
  static constexpr int Clip = 32;
  btVector3 corners[3], edges[3], world[Clip], clipped[Clip];
  int indices[2][3] = {{0, 1, 2}, {0, 2, 1}};
  alignas(btFace) unsigned char faces[2][sizeof(btFace)];
  btConvexPolyhedron triangle;  // the arrays after the room they use, so they go first
  btVertexArray world_corners, clipped_corners;
  MeshContactRoom() {
    btFace *first = nullptr;
    for (int side = 0; side < 2; side++) {
      btFace *f = new (faces[side]) btFace;  // destroyed by the array of faces
      f->m_indices.initializeFromBuffer(indices[side], 3, 3);
      if (!side) first = f;
    }
    triangle.m_vertices.initializeFromBuffer(corners, 3, 3);
    triangle.m_uniqueEdges.initializeFromBuffer(edges, 3, 3);
    triangle.m_faces.initializeFromBuffer(first, 2, 2);
    world_corners.initializeFromBuffer(world, 3, Clip);
    clipped_corners.initializeFromBuffer(clipped, 0, Clip);
  }
};
}  // namespace

// The triangles near the convex shape, each met with Bullet's steps for a polyhedron against a
// triangle.
class MeshFaceContacts::Triangles : public btTriangleCallback {
 public:
  // extra widens the convex shape's box in the mesh's frame, as Bullet widens it.
  Triangles(const btCollisionObjectWrapper *convex, const btCollisionObjectWrapper *mesh, btScalar threshold, btScalar extra, Result &out, MeshContactRoom &room,
            MeshFaceContacts &kept)
      : convex_(convex), mesh_(mesh), hull_(*ClippedFaces(convex->getCollisionShape())),
        threshold_(threshold), out_(out), room_(room), kept_(kept) {
    convex->getCollisionShape()->getAabb(mesh->getWorldTransform().inverse() * convex->getWorldTransform(), lo_, hi_);
    btVector3 e(extra, extra, extra);
    lo_ -= e, hi_ += e;
  }
  void processTriangle(btVector3 *corners, int part, int index) override;
  const btVector3 &lo() const { return lo_; }
  const btVector3 &hi() const { return hi_; }

 private:
  const btCollisionObjectWrapper *convex_, *mesh_;
  const btConvexPolyhedron &hull_;
  btScalar threshold_;
  Result &out_;
  MeshContactRoom &room_;
  MeshFaceContacts &kept_;
  btVector3 lo_, hi_;
};

const btConvexPolyhedron *ClippedFaces(const btCollisionShape *convex) {
  // Every point cloud of the backend is a hull with its faces (ShapeBuild.cpp).
  if (convex->getShapeType() == CONVEX_POINT_CLOUD_SHAPE_PROXYTYPE) return static_cast<const HullShape *>(convex)->faces();
  return convex->isPolyhedral() ? static_cast<const btPolyhedralConvexShape *>(convex)->getConvexPolyhedron() : nullptr;
}

void MeshFaceContacts::Triangles::processTriangle(btVector3 *corners, int part, int index) {
  if (!TestTriangleAgainstAabb2(corners, lo_, hi_)) return;
  const btTransform &mesh_frame = mesh_->getWorldTransform(), &convex_frame = convex_->getWorldTransform();
  btVertexArray &world = room_.world_corners;
  world.resize(3);
  for (int k = 0; k < 3; k++) world[k] = mesh_frame * corners[k];
  btVector3 normal = (world[1] - world[0]).cross(world[2] - world[0]);
  btScalar lowest, highest, plane = normal.dot(world[0]), slack = threshold_ * normal.length();
  btVector3 low_at, high_at;
  hull_.project(convex_frame, normal, lowest, highest, low_at, high_at);
  if (lowest > plane + slack || highest < plane - slack) return;

  btConvexPolyhedron &tri = room_.triangle;
  btVector3 edges[3] = {corners[1] - corners[0], corners[2] - corners[1], corners[0] - corners[2]};
  for (int k = 0; k < 3; k++) {
    edges[k].normalize();
    tri.m_uniqueEdges[k] = edges[k];
    tri.m_vertices[k] = corners[(k + 2) % 3];  // Bullet lists the last corner first
  }
  // The faces' planes as Bullet sets them: the normal from the first two edges, each side's
  // plane through the corner least along its normal (the faces' numbers taken as the
  // triangle's own corners, as Bullet takes them).
  btVector3 front = edges[0].cross(edges[1]);
  front.normalize();
  for (int side = 0; side < 2; side++) {
    btFace &face = tri.m_faces[side];
    btVector3 facing = side ? -front : front;
    btScalar least = btScalar(1e30f);
    for (int k = 0; k < 3; k++) {
      btScalar along = corners[face.m_indices[k]].dot(facing);
      least = along < least ? along : least;
    }
    for (int a = 0; a < 3; a++) face.m_plane[a] = facing[a];
    face.m_plane[3] = -least;
  }
  kept_.complete(tri, part, index);

  btTriangleShape shape(corners[0], corners[1], corners[2]);
  shape.setMargin(mesh_->getCollisionShape()->getMargin());
  btCollisionObjectWrapper wrapper(mesh_, &shape, mesh_->getCollisionObject(), mesh_frame, part, index);
  out_.setTriangle(&wrapper, part, index);
  btVector3 axis;
  if (btPolyhedralContactClipping::findSeparatingAxis(hull_, tri, convex_frame, mesh_frame, axis, out_))
    btPolyhedralContactClipping::clipFaceAgainstHull(axis, hull_, convex_frame, world, room_.clipped_corners, btScalar(-1e30f) - threshold_, threshold_, out_);
}

void MeshFaceContacts::complete(btConvexPolyhedron &triangle, int part, int index) {
  const btVector3 *corners = &triangle.m_vertices[0];
  for (Inner &k : kept_)
    if (k.part == part && k.index == index && k.corners[0] == corners[0] && k.corners[1] == corners[1] && k.corners[2] == corners[2]) {
      triangle.m_localCenter = k.centre, triangle.m_extents = k.extents, triangle.m_radius = k.radius, triangle.mC = k.c, triangle.mE = k.e;
      return;
    }
  triangle.initialize2();
  Inner &k = kept_[next_];
  next_ = (next_ + 1) % InnerCount;
  k = {{corners[0], corners[1], corners[2]}, triangle.m_localCenter, triangle.m_extents, triangle.mC, triangle.mE, triangle.m_radius, part, index};
}

void MeshFaceContacts::find(const btCollisionObjectWrapper *convex, const btCollisionObjectWrapper *mesh, btScalar breaking, btScalar closest, Result &out) {
  const auto *surface = static_cast<const btConcaveShape *>(mesh->getCollisionShape());
  MeshContactRoom room;
  Triangles triangles(convex, mesh, breaking + closest, surface->getMargin() + closest, out, room, *this);
  surface->processAllTriangles(&triangles, triangles.lo(), triangles.hi());
}

namespace {
// Up to four of the points, spanning the largest area: the deepest, the farthest from it, the
// one making the largest triangle with those two, the one farthest outside that triangle.
Int MeshContactChoose(const std::vector<MeshContactPoint> &points, Int (&chosen)[4]) {
  Int n = Int(points.size());
  if (n <= 4) {
    for (Int i = 0; i < n; i++) chosen[i] = i;
    return n;
  }
  auto most = [&](auto measure) {
    Int at = 0;
    btScalar top = -BT_LARGE_FLOAT;
    for (Int i = 0; i < n; i++) {
      btScalar m = measure(points[size_t(i)]);
      if (m > top) top = m, at = i;
    }
    return at;
  };
  chosen[0] = most([](const MeshContactPoint &p) { return -p.depth; });
  const btVector3 a = points[size_t(chosen[0])].point;
  chosen[1] = most([&](const MeshContactPoint &p) { return (p.point - a).length2(); });
  const btVector3 b = points[size_t(chosen[1])].point;
  chosen[2] = most([&](const MeshContactPoint &p) { return (b - a).cross(p.point - a).length2(); });
  const btVector3 c = points[size_t(chosen[2])].point;
  chosen[3] = most([&](const MeshContactPoint &p) {
    btVector3 pa = a - p.point, pb = b - p.point, pc = c - p.point;
    return pa.cross(pb).length() + pb.cross(pc).length() + pc.cross(pa).length();  // the triangle's own area inside it
  });
  return 4;
}

// The algorithm of a convex shape with faces against a mesh, carrying the inner boxes of the
// triangles it met last (larger than the dispatcher's pool makes room for: allocated on its own,
// which the dispatcher frees as such).
class MeshContactAlgorithm : public btConvexConcaveCollisionAlgorithm {
 public:
  using btConvexConcaveCollisionAlgorithm::btConvexConcaveCollisionAlgorithm;
  void processCollision(const btCollisionObjectWrapper *a, const btCollisionObjectWrapper *b, const btDispatcherInfo &info, btManifoldResult *out) override {
    Bool mesh_first = MeshContactIsMesh(a->getCollisionShape());
    if (!ClippedFaces((mesh_first ? b : a)->getCollisionShape())) {
      // A point a triangle, streamed into the manifold, which gathers their area over the steps.
      btConvexConcaveCollisionAlgorithm::processCollision(a, b, info, out);
      return;
    }
    const btCollisionObjectWrapper *mesh = mesh_first ? a : b, *convex = mesh_first ? b : a;
    btManifoldArray manifolds;
    getAllContactManifolds(manifolds);
    btPersistentManifold *manifold = manifolds[0];
    out->setPersistentManifold(manifold);
    manifold->setBodies(convex->getCollisionObject(), mesh->getCollisionObject());
    thread_local std::vector<MeshContactPoint> points;  // kept for the thread's next pair
    points.clear();
    MeshContactGather gather(convex, manifold->getContactBreakingThreshold(), points);
    faces_.find(convex, mesh, manifold->getContactBreakingThreshold(), out->m_closestPointDistanceThreshold, gather);
    out->refreshContactPoints();  // the manifold's earlier points where the bodies are now
    if (points.empty()) return;
    Int chosen[4];
    Int n = MeshContactChoose(points, chosen);
    // The step's points outline the whole touching area: points of earlier steps away from every
    // new one go (one near a new one is replaced by it, keeping its impulse).
    btScalar near = manifold->getContactBreakingThreshold() * manifold->getContactBreakingThreshold();
    for (Int i = manifold->getNumContacts(); i-- > 0;) {
      Bool kept = false;
      for (Int k = 0; k < n && !kept; k++) kept = (manifold->getContactPoint(i).m_positionWorldOnB - points[size_t(chosen[k])].point).length2() < near;
      if (!kept) manifold->removeContactPoint(i);
    }
    for (Int k = 0; k < n; k++) {
      const MeshContactPoint &p = points[size_t(chosen[k])];
      if (mesh_first)
        out->setShapeIdentifiersA(p.part, p.index);
      else
        out->setShapeIdentifiersB(p.part, p.index);
      out->addContactPoint(p.normal, p.point, p.depth);
    }
  }

 private:
  MeshFaceContacts faces_;
};

// Convex shapes with faces get the algorithm above; others Bullet's own, in the dispatcher's pool.
template <bool swapped> struct MeshContactCreate : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm *CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo &ci, const btCollisionObjectWrapper *a, const btCollisionObjectWrapper *b) override {
    if (ClippedFaces((swapped ? b : a)->getCollisionShape())) return new (btAlignedAlloc(sizeof(MeshContactAlgorithm), 16)) MeshContactAlgorithm(ci, a, b, swapped);
    void *memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btConvexConcaveCollisionAlgorithm));
    return new (memory) btConvexConcaveCollisionAlgorithm(ci, a, b, swapped);
  }
};
}  // namespace

void UseMeshContacts(btCollisionDispatcher &dispatcher) {
  static MeshContactCreate<false> convex_first;
  static MeshContactCreate<true> mesh_first;
  for (int type = 0; type < CONCAVE_SHAPES_START_HERE; type++)
    for (int mesh : {TRIANGLE_MESH_SHAPE_PROXYTYPE, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE}) {
      dispatcher.registerCollisionCreateFunc(type, mesh, &convex_first);
      dispatcher.registerCollisionCreateFunc(mesh, type, &mesh_first);
    }
}
}  // namespace XN::Backend
