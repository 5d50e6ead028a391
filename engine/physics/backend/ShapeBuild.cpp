#include "physics/backend/ShapeBuild.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BulletForms.h"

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

// The Bullet shape of one description, at its own origin (a plane is placed already: its local
// pose is part of the plane).
btCollisionShape *ShapeOf(const ShapeDesc &d, ShapeObjects &objects) {
  btCollisionShape *shape = nullptr;
  switch (d.type) {
    case SHAPE_SPHERE: shape = new btSphereShape(d.size.x); break;
    case SHAPE_BOX: shape = new btBoxShape(ToBullet(d.size)); break;
    case SHAPE_CAPSULE: shape = new btCapsuleShapeX(d.size.x, d.size.y * 2); break;
    case SHAPE_PLANE: {
      btTransform t = ToBullet(d.local);
      btVector3 normal = t.getBasis().getColumn(0).normalized();
      shape = new btStaticPlaneShape(normal, normal.dot(t.getOrigin()));
    } break;
    case SHAPE_CONVEX: {
      auto *hull = new btConvexHullShape(&d.points[0].x, d.point_count, sizeof(Vec));
      hull->setLocalScaling(ToBullet(d.size));
      hull->setMargin(d.contact_offset);
      shape = hull;
    } break;
    case SHAPE_TRIANGLE_MESH: {
      MeshArrays *arrays = new MeshArrays(d.points, d.point_count, d.triangles, d.triangle_count);
      objects.meshes.push_back(arrays);
      auto *mesh = new btBvhTriangleMeshShape(arrays, true);
      mesh->setMargin(d.contact_offset);
      if (d.size.x != 1 || d.size.y != 1 || d.size.z != 1) {
        objects.shapes.push_back(mesh);
        shape = new btScaledBvhTriangleMeshShape(mesh, ToBullet(d.size));
        shape->setMargin(d.contact_offset);
      } else {
        shape = mesh;
      }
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
    case SHAPE_CONVEX:
      if (!d.points || d.point_count < 4 || d.point_count > HullPointsMax || !NoZero(d.size)) {
        valid = false;
        break;
      }
      return CheckFinite(&d.points[0].x, d.point_count * 3, "Scene::createActor: a hull point is not finite", __FILE__, __LINE__);
    case SHAPE_TRIANGLE_MESH:
      if (!d.points || d.point_count <= 0 || !d.triangles || d.triangle_count <= 0 || !NoZero(d.size)) {
        valid = false;
        break;
      }
      return CheckFinite(&d.points[0].x, d.point_count * 3, "Scene::createActor: a mesh position is not finite", __FILE__, __LINE__) &&
             CornersInRange(d.triangles, d.triangle_count, d.point_count, "Scene::createActor: a triangle corner is out of range", __FILE__, __LINE__);
    default: valid = false;
  }
  if (!valid) XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "Scene::createActor: degenerate geometry");
  return valid;
}

MeshArrays::MeshArrays(const Vec *positions, Int position_count, const VecI *triangles, Int triangle_count)
    : positions_(positions, positions + position_count), triangles_(triangles, triangles + triangle_count) {
  btIndexedMesh mesh;
  mesh.m_numTriangles = triangle_count;
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char *>(triangles_.data());
  mesh.m_triangleIndexStride = sizeof(VecI);
  mesh.m_numVertices = position_count;
  mesh.m_vertexBase = reinterpret_cast<const unsigned char *>(positions_.data());
  mesh.m_vertexStride = sizeof(Vec);
  addIndexedMesh(mesh, PHY_INTEGER);
}

ShapeObjects::~ShapeObjects() {
  // Shapes first: a scaled mesh reads its mesh, a mesh its arrays.
  for (size_t i = shapes.size(); i-- > 0;) delete shapes[i];
  for (MeshArrays *m : meshes) delete m;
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
