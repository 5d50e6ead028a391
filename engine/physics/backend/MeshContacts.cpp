// MeshContacts: a step's contacts against a triangle mesh gathered, turned back to the surface on
// inner edges and reduced to the four that span the most.
#include "physics/backend/MeshContacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

#include <new>
#include <vector>

#include "base/Types.h"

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

// True when the convex shape meets triangles with its faces clipped against each (a box: see
// ShapeBuild.cpp), so that a step gives the corners of the touching area.
Bool MeshContactClipped(const btCollisionShape *convex) {
  return convex->isPolyhedral() && static_cast<const btPolyhedralConvexShape *>(convex)->getConvexPolyhedron();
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

// Gathers the points the triangles give instead of adding them to the manifold.
class MeshContactGather : public btManifoldResult {
 public:
  MeshContactGather(const btCollisionObjectWrapper *a, const btCollisionObjectWrapper *b, std::vector<MeshContactPoint> &points)
      : btManifoldResult(a, b), points_(points) {}
  void addContactPoint(const btVector3 &normal, const btVector3 &at, btScalar depth) override {
    if (depth > m_manifoldPtr->getContactBreakingThreshold()) return;
    // The triangle callback puts the triangle's wrapper in place of the mesh's for the call.
    Bool first = m_body0Wrap->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper *triangle = first ? m_body0Wrap : m_body1Wrap, *convex = first ? m_body1Wrap : m_body0Wrap;
    int part = first ? m_partId0 : m_partId1, index = first ? m_index0 : m_index1;
    btManifoldPoint p;
    p.m_normalWorldOnB = normal;
    p.m_positionWorldOnB = at;
    p.m_positionWorldOnA = at + normal * depth;
    p.m_distance1 = depth;
    if (triangle->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) MeshContactEdges(p, convex, triangle, part, index);
    points_.push_back({p.m_normalWorldOnB, p.m_positionWorldOnB, depth, part, index});
  }

 private:
  std::vector<MeshContactPoint> &points_;
};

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

class MeshContactAlgorithm : public btConvexConcaveCollisionAlgorithm {
 public:
  using btConvexConcaveCollisionAlgorithm::btConvexConcaveCollisionAlgorithm;
  void processCollision(const btCollisionObjectWrapper *a, const btCollisionObjectWrapper *b, const btDispatcherInfo &info, btManifoldResult *out) override {
    Bool mesh_first = MeshContactIsMesh(a->getCollisionShape());
    if (!MeshContactClipped((mesh_first ? b : a)->getCollisionShape())) {
      // A point a triangle, streamed into the manifold, which gathers their area over the steps.
      btConvexConcaveCollisionAlgorithm::processCollision(a, b, info, out);
      return;
    }
    thread_local std::vector<MeshContactPoint> points;  // kept for the thread's next pair
    points.clear();
    MeshContactGather gather(a, b, points);
    btConvexConcaveCollisionAlgorithm::processCollision(a, b, info, &gather);  // refreshes the manifold's points
    if (points.empty()) return;
    btPersistentManifold *manifold = gather.getPersistentManifold();
    out->setPersistentManifold(manifold);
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
};
// The dispatcher makes its algorithms in a pool sized for Bullet's own.
static_assert(sizeof(MeshContactAlgorithm) == sizeof(btConvexConcaveCollisionAlgorithm));

template <bool swapped> struct MeshContactCreate : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm *CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo &ci, const btCollisionObjectWrapper *a, const btCollisionObjectWrapper *b) override {
    void *memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(MeshContactAlgorithm));
    return new (memory) MeshContactAlgorithm(ci, a, b, swapped);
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
