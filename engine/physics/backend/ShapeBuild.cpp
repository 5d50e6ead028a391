#include "physics/backend/ShapeBuild.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/CookedMeshes.h"
#include "physics/backend/HullShape.h"

namespace XN::Backend {
namespace {
constexpr Flt PlacementEps = 1e-6f;

Bool Positive(const Vec &v) { return v.x > 0 && v.y > 0 && v.z > 0; }
Bool NoZero(const Vec &v) { return v.x != 0 && v.y != 0 && v.z != 0; }

Bool IsIdentity(const btTransform &t) {
  const btMatrix3x3 &b = t.getBasis();
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      if (btFabs(b[r][c] - (r == c ? 1 : 0)) > PlacementEps) return false;
  return t.getOrigin().fuzzyZero();
}

// One more use of a cooked mesh's shared shape, given back with objects.
btCollisionShape *Share(btCollisionShape *shape, ShapeObjects &objects) {
  ShapeAddRef(shape);
  objects.shared.push_back(shape);
  return shape;
}

// The Bullet shape of one description, at its own origin (a plane is placed already: its local
// pose is part of the plane).
btCollisionShape *ShapeOf(const ShapeDesc &d, ShapeObjects &objects) {
  btCollisionShape *shape = nullptr;
  switch (d.type) {
    case SHAPE_SPHERE: shape = new btSphereShape(d.size.x); break;
    case SHAPE_BOX: {
      // With its faces, which the contacts against triangle meshes clip (MeshContacts.h).
      auto *box = new btBoxShape(ToBullet(d.size));
      box->initializePolyhedralFeatures();
      shape = box;
    } break;
    case SHAPE_CAPSULE: shape = new btCapsuleShapeX(d.size.x, d.size.y * 2); break;
    case SHAPE_PLANE: {
      btTransform t = ToBullet(d.local);
      btVector3 normal = t.getBasis().getColumn(0).normalized();
      shape = new btStaticPlaneShape(normal, normal.dot(t.getOrigin()));
    } break;
    case SHAPE_CONVEX: {
      // The cooked hull's own points (Bullet keeps them 16 bytes apart), read in place with this
      // actor's scale and margin, and the faces of its surface (HullShape.h); the shared hull
      // stays alive while the actor uses it.
      auto *hull = static_cast<btConvexHullShape *>(Share(d.convex->shape(), objects));
      shape = new HullShape(hull->getUnscaledPoints(), hull->getNumPoints(), d.convex->data(), ToBullet(d.size), d.contact_offset);
    } break;
    case SHAPE_TRIANGLE_MESH: {
      // Every actor gives the shared tree the scene's contact offset as its margin.
      btCollisionShape *mesh = Share(d.triangle_mesh->shape(), objects);
      mesh->setMargin(d.contact_offset);
      if (d.size.x == 1 && d.size.y == 1 && d.size.z == 1) return mesh;
      shape = new btScaledBvhTriangleMeshShape(static_cast<btBvhTriangleMeshShape *>(mesh), ToBullet(d.size));
      shape->setMargin(d.contact_offset);
    } break;
  }
  objects.shapes.push_back(shape);
  return shape;
}
}  // namespace

Bool ValidShape(const ShapeDesc &d) {
  const Pose &p = d.local;
  const Flt values[] = {p.qx, p.qy, p.qz, p.qw, p.pos.x, p.pos.y, p.pos.z, d.size.x, d.size.y, d.size.z, d.contact_offset};
  if (!CheckFinite(values, 11, "Scene::createActor: a value is not finite", __FILE__, __LINE__)) return false;
  Bool valid = true;
  switch (d.type) {
    case SHAPE_SPHERE: valid = d.size.x > 0; break;
    case SHAPE_BOX: valid = Positive(d.size); break;
    case SHAPE_CAPSULE: valid = d.size.x > 0 && d.size.y >= 0; break;
    case SHAPE_PLANE: valid = p.qx || p.qy || p.qz || p.qw; break;
    case SHAPE_CONVEX: valid = d.convex && d.convex->shape() && NoZero(d.size); break;
    case SHAPE_TRIANGLE_MESH: valid = d.triangle_mesh && d.triangle_mesh->shape() && NoZero(d.size); break;
    default: valid = false;
  }
  if (!valid) XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "Scene::createActor: degenerate geometry");
  return valid;
}

ShapeObjects::~ShapeObjects() {
  // Own shapes first: a compound or a scaled mesh reads the shapes under it.
  for (size_t i = shapes.size(); i-- > 0;) delete shapes[i];
  for (btCollisionShape *s : shared) ShapeRelease(s);
}

btCollisionShape *BuildBodyShape(const ShapeDesc *shapes, Int count, const btTransform &mass_frame, ShapeObjects &objects) {
  btTransform to_body = mass_frame.inverse();
  auto placement = [&](const ShapeDesc &d) { return d.type == SHAPE_PLANE ? to_body : to_body * ToBullet(d.local); };
  if (count == 1 && IsIdentity(placement(shapes[0]))) return ShapeOf(shapes[0], objects);
  auto *compound = new btCompoundShape(count > 1, count);
  for (Int i = 0; i < count; i++) compound->addChildShape(placement(shapes[i]), ShapeOf(shapes[i], objects));
  objects.shapes.push_back(compound);
  return compound;
}

void PrincipalFrame(const ActorDesc &desc, btTransform &frame, btVector3 &moments) {
  btMatrix3x3 tensor(desc.inertia[0].x, desc.inertia[0].y, desc.inertia[0].z, desc.inertia[1].x, desc.inertia[1].y, desc.inertia[1].z,
                     desc.inertia[2].x, desc.inertia[2].y, desc.inertia[2].z);
  btMatrix3x3 axes;
  tensor.diagonalize(axes, btScalar(1e-7), 32);
  // Right-handed axes, so the frame is a rotation.
  if (axes.determinant() < 0) axes = axes * btMatrix3x3(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  frame.setBasis(axes);
  frame.setOrigin(ToBullet(desc.mass_center));
  moments.setValue(tensor[0][0], tensor[1][1], tensor[2][2]);
}
}  // namespace XN::Backend
