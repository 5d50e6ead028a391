// The scene's queries: rays, swept shapes and overlaps, over Bullet's rayTest, convexSweepTest
// and contactTest with callbacks of our own that apply the group mask and gather the hits.
#include <algorithm>
#include <memory>

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
namespace {
// Rays and queries meet a shape whose actor is not skipped, is hit by rays and is in the mask.
Bool Queryable(const btBroadphaseProxy *proxy, UInt mask, const RigidActor *skip) {
  RigidActor *actor = RigidActor::Of(static_cast<const btCollisionObject *>(proxy->m_clientObject));
  if (!actor || actor == skip || !(actor->shape().flags & SHAPE_QUERY)) return false;
  UInt group = actor->shape().filter.word0;
  return group < 32 && (mask >> group & 1);
}

Bool FiniteQuery(const Vec &a, const Vec &b, Flt length) {
  const Flt values[] = {a.x, a.y, a.z, b.x, b.y, b.z, length};
  return CheckFinite(values, 7, "Scene query: a value is not finite", __FILE__, __LINE__);
}

Bool FinitePose(const Pose &p) {
  const Flt values[] = {p.qx, p.qy, p.qz, p.qw, p.pos.x, p.pos.y, p.pos.z};
  return CheckFinite(values, 7, "Scene query: the pose is not finite", __FILE__, __LINE__);
}

// A hit on object: the triangle only for a lone mesh shape (a compound's part does not tell it).
RayHit HitOn(const btCollisionObject *object, const btCollisionWorld::LocalShapeInfo *info, Flt fraction, Flt length, const btVector3 &pos,
             const btVector3 &normal) {
  RayHit hit;
  hit.actor = RigidActor::Of(object);
  Bool compound = object->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
  hit.face = info && !compound ? info->m_triangleIndex : -1;
  hit.pos = FromBullet(pos);
  hit.normal = FromBullet(normal.normalized());
  hit.dist = fraction * length;
  return hit;
}

// What the query callbacks share: the filter, and the closest hit or every hit.
struct Gather {
  UInt mask;
  const RigidActor *skip;
  Flt length;
  std::vector<RayHit> *all;  // null: the closest only
  Bool any_hit;              // the closest is not wanted, only whether there is a hit
  RayHit closest;
  Bool found = false;

  // The fraction the query goes on up to.
  btScalar add(const RayHit &hit, btScalar fraction, btScalar limit) {
    found = true;
    if (all) {
      all->push_back(hit);
      return limit;
    }
    closest = hit;
    return any_hit ? 0 : fraction;
  }
};

struct RayGather : btCollisionWorld::RayResultCallback, Gather {
  btVector3 from, to;
  const RayFilter *filter = nullptr;  // hits it refuses leave the ray as it is
  RayGather(const Gather &g, const btVector3 &from, const btVector3 &to) : Gather(g), from(from), to(to) {}
  bool needsCollision(btBroadphaseProxy *proxy) const override { return Queryable(proxy, mask, skip); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult &r, bool normal_in_world) override {
    btVector3 normal = normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const RayHit hit = HitOn(r.m_collisionObject, r.m_localShapeInfo, r.m_hitFraction, length, from.lerp(to, r.m_hitFraction), normal);
    if (filter && !filter->accept(hit)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = add(hit, r.m_hitFraction, m_closestHitFraction);
    return m_closestHitFraction;
  }
};

struct SweepGather : btCollisionWorld::ConvexResultCallback, Gather {
  explicit SweepGather(const Gather &g) : Gather(g) {}
  bool needsCollision(btBroadphaseProxy *proxy) const override { return Queryable(proxy, mask, skip); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult &r, bool normal_in_world) override {
    const btCollisionObject *object = r.m_hitCollisionObject;
    btVector3 normal = normal_in_world ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = add(HitOn(object, r.m_localShapeInfo, r.m_hitFraction, length, r.m_hitPointLocal, normal), r.m_hitFraction, m_closestHitFraction);
    return m_closestHitFraction;
  }
};

struct OverlapGather : btCollisionWorld::ContactResultCallback {
  const btCollisionObject *self;
  UInt mask;
  const RigidActor *skip;
  std::vector<RigidActor *> *actors;
  Bool found = false;
  OverlapGather(const btCollisionObject *self, UInt mask, const RigidActor *skip, std::vector<RigidActor *> *actors)
      : self(self), mask(mask), skip(skip), actors(actors) {}
  bool needsCollision(btBroadphaseProxy *proxy) const override { return (actors || !found) && Queryable(proxy, mask, skip); }
  btScalar addSingleResult(btManifoldPoint &point, const btCollisionObjectWrapper *a, int, int, const btCollisionObjectWrapper *b, int, int) override {
    if (point.getDistance() > 0) return 0;  // near, not touching
    RigidActor *other = RigidActor::Of(a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject());
    if (!other) return 0;
    found = true;
    if (actors && std::find(actors->begin(), actors->end(), other) == actors->end()) actors->push_back(other);
    return 0;
  }
};

// A query shape: a sphere, box or capsule of the description's sizes; null for other kinds.
btConvexShape *QueryShape(const ShapeDesc &d) {
  switch (d.type) {
    case SHAPE_SPHERE: return d.size.x > 0 ? new btSphereShape(d.size.x) : nullptr;
    case SHAPE_BOX: return d.size.x > 0 && d.size.y > 0 && d.size.z > 0 ? new btBoxShape(ToBullet(d.size)) : nullptr;
    case SHAPE_CAPSULE: return d.size.x > 0 && d.size.y >= 0 ? new btCapsuleShapeX(d.size.x, d.size.y * 2) : nullptr;
    default: return nullptr;
  }
}

// Each convex shape of the actor with its world transform, the last shape first.
template <typename Each> void ConvexShapes(const btCollisionObject &body, Each each) {
  const btCollisionShape *shape = body.getCollisionShape();
  const btTransform &t = body.getWorldTransform();
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    if (shape->isConvex()) each(static_cast<const btConvexShape *>(shape), t);
    return;
  }
  auto *compound = static_cast<const btCompoundShape *>(shape);
  for (int i = compound->getNumChildShapes(); i-- > 0;) {
    const btCollisionShape *child = compound->getChildShape(i);
    if (child->isConvex() && !each(static_cast<const btConvexShape *>(child), t * compound->getChildTransform(i))) return;
  }
}

// The closest hit along the ray that filter (when not null) accepts.
Bool ClosestRay(Scene::World &world, const Vec &from, const Vec &dir, Flt length, UInt group_mask, const RayFilter *filter, RayHit &hit) {
  if (!FiniteQuery(from, dir, length)) return false;
  btVector3 a = ToBullet(from), b = ToBullet(from + dir * length);
  RayGather ray({group_mask, filter ? filter->skip : nullptr, length, nullptr, false, RayHit()}, a, b);
  ray.filter = filter;
  // The broadphase's walk keeps its stack in the broadphase: the ray needs the scene to itself,
  // which the engine's write hold already gives.
  BodyLocker lock(BodyLocker::CHANGE);
  RigidRayTest(world, a, b, ray);
  if (ray.found) hit = ray.closest;
  return ray.found;
}
}  // namespace

Bool Scene::raycast(const Vec &from, const Vec &dir, Flt length, UInt group_mask, RayHit &hit) const {
  return ClosestRay(*world_, from, dir, length, group_mask, nullptr, hit);
}

Bool Scene::raycast(const Vec &from, const Vec &dir, Flt length, UInt group_mask, const RayFilter &filter, RayHit &hit) const {
  return ClosestRay(*world_, from, dir, length, group_mask, &filter, hit);
}

Bool Scene::raycastAll(const Vec &from, const Vec &dir, Flt length, UInt group_mask, std::vector<RayHit> &hits) const {
  hits.clear();
  if (!FiniteQuery(from, dir, length)) return false;
  btVector3 a = ToBullet(from), b = ToBullet(from + dir * length);
  RayGather ray({group_mask, nullptr, length, &hits, false, RayHit()}, a, b);
  SyncLocker lock(Lock());
  RigidRayTest(*world_, a, b, ray);
  return ray.found;
}

namespace {
// Sweeps one convex shape from start along motion into gather.
void SweepOne(const btCollisionWorld &world, const btConvexShape &shape, const btTransform &start, const btVector3 &motion, SweepGather &gather) {
  btTransform end = start;
  end.setOrigin(start.getOrigin() + motion);
  world.convexSweepTest(&shape, start, end, gather, 0);
}
}  // namespace

Bool Scene::sweep(const ShapeDesc &shape, const Pose &pose, const Vec &dir, Flt length, UInt group_mask, RayHit *hit, const RigidActor *skip) const {
  if (!FinitePose(pose) || !FiniteQuery(dir, dir, length)) return false;
  std::unique_ptr<btConvexShape> swept(QueryShape(shape));
  if (!swept) return false;
  SweepGather gather({group_mask, skip, length, nullptr, !hit, RayHit()});
  SyncLocker lock(Lock());
  SweepOne(world_->dynamics, *swept, ToBullet(pose), ToBullet(dir * length), gather);
  if (gather.found && hit) *hit = gather.closest;
  return gather.found;
}

Bool Scene::sweepAll(const ShapeDesc &shape, const Pose &pose, const Vec &dir, Flt length, UInt group_mask, std::vector<RayHit> &hits, const RigidActor *skip) const {
  hits.clear();
  if (!FinitePose(pose) || !FiniteQuery(dir, dir, length)) return false;
  std::unique_ptr<btConvexShape> swept(QueryShape(shape));
  if (!swept) return false;
  SweepGather gather({group_mask, skip, length, &hits, false, RayHit()});
  SyncLocker lock(Lock());
  SweepOne(world_->dynamics, *swept, ToBullet(pose), ToBullet(dir * length), gather);
  return gather.found;
}

Bool Scene::sweep(const RigidActor &actor, const Vec &dir, Flt length, UInt group_mask, RayHit *hit) const {
  if (!FiniteQuery(dir, dir, length)) return false;
  Bool found = false;
  SyncLocker lock(Lock());
  ConvexShapes(*actor.body_, [&](const btConvexShape *shape, const btTransform &t) {
    SweepGather gather({group_mask, &actor, length, nullptr, !hit, RayHit()});
    SweepOne(world_->dynamics, *shape, t, ToBullet(dir * length), gather);
    if (gather.found && hit && (!found || gather.closest.dist < hit->dist)) *hit = gather.closest;
    found |= gather.found;
    return !found || hit;  // without a record the first hit answers
  });
  return found;
}

Bool Scene::sweepAll(const RigidActor &actor, const Vec &dir, Flt length, UInt group_mask, std::vector<RayHit> &hits) const {
  hits.clear();
  if (!FiniteQuery(dir, dir, length)) return false;
  SyncLocker lock(Lock());
  ConvexShapes(*actor.body_, [&](const btConvexShape *shape, const btTransform &t) {
    SweepGather gather({group_mask, &actor, length, &hits, false, RayHit()});
    SweepOne(world_->dynamics, *shape, t, ToBullet(dir * length), gather);
    return true;
  });
  return !hits.empty();
}

namespace {
// Overlaps of one convex shape at t, gathered into gather.
void OverlapOne(btCollisionWorld &world, const btConvexShape &shape, const btTransform &t, OverlapGather &gather) {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape *>(&shape));
  probe.setWorldTransform(t);
  gather.self = &probe;
  world.contactTest(&probe, gather);
}
}  // namespace

Bool Scene::overlap(const ShapeDesc &shape, const Pose &pose, UInt group_mask, std::vector<RigidActor *> *actors) const {
  if (actors) actors->clear();
  if (!FinitePose(pose)) return false;
  std::unique_ptr<btConvexShape> probe(QueryShape(shape));
  if (!probe) return false;
  OverlapGather gather(nullptr, group_mask, nullptr, actors);
  SyncLocker lock(Lock());
  OverlapOne(world_->dynamics, *probe, ToBullet(pose), gather);
  return gather.found;
}

Bool Scene::overlap(const RigidActor &actor, UInt group_mask, std::vector<RigidActor *> *actors) const {
  if (actors) actors->clear();
  OverlapGather gather(nullptr, group_mask, &actor, actors);
  SyncLocker lock(Lock());
  ConvexShapes(*actor.body_, [&](const btConvexShape *shape, const btTransform &t) {
    OverlapOne(world_->dynamics, *shape, t, gather);
    return actors || !gather.found;
  });
  return gather.found;
}
}  // namespace XN::Backend
