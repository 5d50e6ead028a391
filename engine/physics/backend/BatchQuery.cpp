#include "physics/backend/BatchQuery.h"

#include <algorithm>
#include <cmath>

#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
namespace {
// A ray's closest hit among the shapes its query's pre-filter lets through (every actor's
// shape when there is none; objects that are not actors' bodies never).
struct BatchRayHit : btCollisionWorld::ClosestRayResultCallback {
  const FilterData &query;
  QueryPreFilter pre_filter;
  BatchRayHit(const btVector3 &a, const btVector3 &b, const FilterData &query, QueryPreFilter pre_filter)
      : ClosestRayResultCallback(a, b), query(query), pre_filter(pre_filter) {}
  bool needsCollision(btBroadphaseProxy *proxy) const override {
    RigidActor *actor = RigidActor::Of(static_cast<const btCollisionObject *>(proxy->m_clientObject));
    return actor && (!pre_filter || pre_filter(query, actor->queryFilter()) != QUERY_IGNORE);
  }
};

// The broadphase entries whose boxes meet a box.
struct BatchGather : btBroadphaseAabbCallback {
  std::vector<const btDbvtProxy *> &found;
  explicit BatchGather(std::vector<const btDbvtProxy *> &found) : found(found) {}
  bool process(const btBroadphaseProxy *proxy) override {
    found.push_back(static_cast<const btDbvtProxy *>(proxy));
    return true;
  }
};

// The rays share one walk of the broadphase while their common box is no longer on any side
// than this many times their longest ray (a vehicle's wheels); rays farther apart walk it each.
constexpr Flt BatchSharedReach = 8;
}  // namespace

BatchQuery *BatchQuery::Create(Scene &scene, const BatchQueryDesc &desc) {
  if (desc.max_raycasts <= 0 || desc.max_raycasts > 64 || !desc.ray_results || desc.max_sweeps || desc.max_overlaps) return nullptr;
  BatchQuery *query = new BatchQuery;
  query->scene_ = &scene;
  query->desc_ = desc;
  query->rays_ = new Ray[desc.max_raycasts];
  return query;
}

BatchQuery::~BatchQuery() { delete[] rays_; }

void BatchQuery::release() { delete this; }

Bool BatchQuery::raycast(const Vec &from, const Vec &dir, Flt length, const FilterData &query) {
  const Flt values[] = {from.x, from.y, from.z, dir.x, dir.y, dir.z, length};
  for (Flt v : values)
    if (!std::isfinite(v)) return false;
  if (queued_ >= desc_.max_raycasts) return false;
  rays_[queued_++] = {from, dir, length, query};
  return true;
}

Bool BatchQuery::gatherShared() {
  if (queued_ < 2) return false;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  Flt longest = 0;
  for (Int i = 0; i < queued_; i++) {
    const Ray &ray = rays_[i];
    const btVector3 a = ToBullet(ray.from), b = ToBullet(ray.from + ray.dir * ray.length);
    lo.setMin(a);
    lo.setMin(b);
    hi.setMax(a);
    hi.setMax(b);
    longest = std::max(longest, std::abs(ray.length));
  }
  const btVector3 size = hi - lo;
  if (!(size[size.maxAxis()] <= BatchSharedReach * longest)) return false;
  shared_.clear();
  BatchGather gather(shared_);
  scene_->world_->broadphase.aabbTest(lo, hi, gather);
  return true;
}

Int BatchQuery::execute() {
  Int hits = 0;
  SyncLocker lock(Lock());
  // Rays close together gather the shapes whose broadphase boxes meet their common box once;
  // each ray is then tested on those its pre-filter accepts and whose box it crosses, which
  // are the shapes its own walk of the broadphase would have tested.
  const Bool shared = gatherShared();
  for (Int i = 0; i < queued_; i++) {
    const Ray &ray = rays_[i];
    btVector3 a = ToBullet(ray.from), b = ToBullet(ray.from + ray.dir * ray.length);
    BatchRayHit test(a, b, ray.query, desc_.pre_filter);
    if (shared) {
      // Each gathered entry met as the broadphase's own walk meets it: the ray against the
      // entry's box along its unit direction up to its length.
      RigidRayWalk walk(a, b, test);
      for (const btDbvtProxy *proxy : shared_)
        if (walk.crosses(*proxy) && !walk.process(proxy)) break;
    } else {
      RigidRayTest(*scene_->world_, a, b, test);
    }
    RayHit &hit = desc_.ray_results[i];
    hit = RayHit();
    hit.dist = ray.length;
    if (test.hasHit()) {
      hit.actor = RigidActor::Of(test.m_collisionObject);
      hit.pos = FromBullet(test.m_hitPointWorld);
      hit.normal = FromBullet(test.m_hitNormalWorld);
      hit.dist = test.m_closestHitFraction * ray.length;
      hits++;
    }
  }
  queued_ = 0;
  return hits;
}
}  // namespace XN::Backend
