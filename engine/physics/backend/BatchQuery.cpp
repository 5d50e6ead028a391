#include "physics/backend/BatchQuery.h"

#include <cmath>

#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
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

Int BatchQuery::execute() {
  struct Filtered : btCollisionWorld::ClosestRayResultCallback {
    const FilterData &query;
    QueryPreFilter pre_filter;
    Filtered(const btVector3 &a, const btVector3 &b, const FilterData &query, QueryPreFilter pre_filter) : ClosestRayResultCallback(a, b), query(query), pre_filter(pre_filter) {}
    bool needsCollision(btBroadphaseProxy *proxy) const override {
      RigidActor *actor = RigidActor::Of(static_cast<const btCollisionObject *>(proxy->m_clientObject));
      return actor && (!pre_filter || pre_filter(query, actor->queryFilter()) != QUERY_IGNORE);
    }
  };
  Int hits = 0;
  SyncLocker lock(Lock());
  for (Int i = 0; i < queued_; i++) {
    const Ray &ray = rays_[i];
    btVector3 a = ToBullet(ray.from), b = ToBullet(ray.from + ray.dir * ray.length);
    Filtered test(a, b, ray.query, desc_.pre_filter);
    RigidRayTest(scene_->world_->dynamics, a, b, test);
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
