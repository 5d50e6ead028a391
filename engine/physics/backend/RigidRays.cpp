// The scene's rays on its rigid bodies (SceneWorld.h): the broadphase's walk with a test of
// our own for each object it reaches.
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
// Prepares the ray once in the form btRayAabb2 takes, so that the box tests in crosses divide
// nothing. From (0, 0, 0) to (0, 0, -8) the unit direction is (0, 0, -1), its inverse z is -1 with
// sign 1, and m_lambda_max is 8.
RigidRayWalk::RigidRayWalk(const btVector3 &a, const btVector3 &b, btCollisionWorld::RayResultCallback &result)
    : from(btMatrix3x3::getIdentity(), a), to(btMatrix3x3::getIdentity(), b), result(result) {
  btVector3 dir = b - a;
  if (dir.fuzzyZero())
    dir.setZero();
  else
    dir.normalize();
  for (int i = 0; i < 3; i++) {
    // A zero component would divide by zero; the large finite value serves for a ray that does not
    // advance on that axis.
    m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  m_lambda_max = dir.dot(b - a);
}

bool RigidRayWalk::crosses(const btDbvtProxy &proxy) const {
  const btVector3 bounds[2] = {proxy.leaf->volume.Mins(), proxy.leaf->volume.Maxs()};
  btScalar enter;
  return btRayAabb2(from.getOrigin(), m_rayDirectionInverse, m_signs, bounds, enter, 0, m_lambda_max);
}

bool RigidRayWalk::process(const btBroadphaseProxy *proxy) {
  if (result.m_closestHitFraction == 0) return false;
  auto *object = static_cast<btCollisionObject *>(proxy->m_clientObject);
  // needsCollision runs first, since RigidRayTestOne applies no filter itself.
  if (result.needsCollision(object->getBroadphaseHandle())) RigidRayTestOne(from, to, *object, result);
  return true;
}

void RigidRayTest(Scene::World &world, const btVector3 &from, const btVector3 &to, btCollisionWorld::RayResultCallback &callback) {
  RigidRayWalk walk(from, to, callback);
  world.broadphase.rayTest(from, to, walk);
}

void RigidRayTestOne(const btTransform &from, const btTransform &to, const btCollisionObject &object, btCollisionWorld::RayResultCallback &callback) {
  const btCollisionShape *shape = object.getCollisionShape();
  if (shape->getShapeType() != STATIC_PLANE_PROXYTYPE) {
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject *>(&object), shape, object.getWorldTransform(), callback);
    return;
  }
  const auto &plane = *static_cast<const btStaticPlaneShape *>(shape);
  const btTransform local = object.getWorldTransform().inverse();
  const btVector3 &n = plane.getPlaneNormal();
  const btScalar a = n.dot(local * from.getOrigin()) - plane.getPlaneConstant(), b = n.dot(local * to.getOrigin()) - plane.getPlaneConstant();
  // a and b are the ends' signed distances from the plane in its own frame. The same sign, or an
  // end exactly on the plane, is a miss. With a = 3 and b = -1 the fraction is 3 / 4.
  if (a * b >= 0) return;
  const btScalar fraction = a / (a - b);
  if (!(fraction < callback.m_closestHitFraction)) return;
  btCollisionWorld::LocalShapeInfo info{0, -1};
  // The normal faces the side the ray starts on and is already turned to world space, hence the
  // true below.
  btCollisionWorld::LocalRayResult hit(&object, &info, object.getWorldTransform().getBasis() * (a > 0 ? n : -n), fraction);
  callback.addSingleResult(hit, true);
}
}  // namespace XN::Backend
