// The scene's pair rules and the pair tracking behind its contact and trigger events.
#include "physics/backend/BulletForms.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"
#include "physics/backend/SoftCloth.h"

namespace XN::Backend {
// The one rule behind the broadphase filter, the dispatcher and collectEvents, so the three agree.
// pair_flags is zeroed first and only the filter rule can raise it, so a pair decided before that
// reports nothing.
Bool PairAllowed(const Scene::World &world, const btCollisionObject *a, const btCollisionObject *b, UInt &pair_flags) {
  pair_flags = 0;
  // A cloth meets only its own helpers, and its helpers only it.
  SoftCloth *ca = SoftCloth::Of(a), *cb = SoftCloth::Of(b);
  // Both sides must share one cloth, and exactly one of them must be the soft body: two helpers of
  // the same cloth, or a cloth and an actor, are refused.
  if (ca || cb) return ca == cb && !btSoftBody::upcast(a) != !btSoftBody::upcast(b);
  RigidActor *ra = RigidActor::Of(a), *rb = RigidActor::Of(b);
  if (!ra || !rb) return true;
  const ShapeDesc &sa = ra->shape(), &sb = rb->shape();
  // A shape that neither collides nor triggers meets nothing.
  if (!(sa.trigger || sa.flags & SHAPE_SIMULATION) || !(sb.trigger || sb.flags & SHAPE_SIMULATION)) return false;
  ShapeFilter fa{sa.filter, sa.trigger}, fb{sb.filter, sb.trigger};
  return !world.filter || world.filter(fa, fb, pair_flags) != FILTER_SUPPRESS;
}

bool Scene::World::Dispatcher::needsCollision(const btCollisionObject *a, const btCollisionObject *b) {
  UInt flags;
  if (!btCollisionDispatcher::needsCollision(a, b) || !PairAllowed(world, a, b, flags)) return false;
  if (flags & PairTouchFlags) world.reporting_pairs++;
  return true;
}

bool Scene::World::PairFilter::needBroadphaseCollision(btBroadphaseProxy *a, btBroadphaseProxy *b) const {
  UInt flags;
  return PairAllowed(world, static_cast<btCollisionObject *>(a->m_clientObject), static_cast<btCollisionObject *>(b->m_clientObject), flags);
}

void Scene::World::collectEvents() {
  // A followed touch must still be looked at when no pair reports, or its end would go unnoticed.
  if (!reporting_pairs && touching.empty()) return;  // nothing to report, nothing followed
  std::unordered_map<PairKey, Touch, PairHash> now;
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; i++) {
    btPersistentManifold *m = dispatcher.getManifoldByIndexInternal(i);
    RigidActor *a = RigidActor::Of(m->getBody0()), *b = RigidActor::Of(m->getBody1());
    UInt flags;
    if (!a || !b || !m->getNumContacts() || !PairAllowed(*this, m->getBody0(), m->getBody1(), flags) || !(flags & PairTouchFlags)) continue;
    // With offsets 0.02 and 0.02, a point at distance 0.03 counts as touching and one at 0.05 does
    // not.
    Flt reach = a->shape().contact_offset + b->shape().contact_offset;
    Int first = Int(points.size()), touching_points = 0;
    for (int j = 0; j < m->getNumContacts(); j++) {
      const btManifoldPoint &p = m->getContactPoint(j);
      if (p.getDistance() > reach) continue;
      touching_points++;
      Vec normal = FromBullet(p.m_normalWorldOnB);
      points.push_back({FromBullet(p.getPositionWorldOnB()), normal, normal * Flt(p.getAppliedImpulse())});
    }
    if (!touching_points) continue;
    Bool trigger = a->shape().trigger || b->shape().trigger;
    // onTrigger expects the trigger first. Contact pairs are not swapped, so their normals keep
    // pointing towards actor0.
    if (trigger && !a->shape().trigger) std::swap(a, b);
    // Ordered by address, so the pair is recognised whichever body comes first in the manifold.
    PairKey key = a < b ? PairKey(a, b) : PairKey(b, a);
    Bool before = touching.count(key) != 0;
    // Recorded even when this step's event was not asked for, so that a later end can still be
    // seen.
    now[key] = Touch{a, b, flags, trigger};
    if (trigger) {
      // Trigger events carry no points; cutting back to first drops the ones just gathered.
      points.resize(first);
      events.push_back({a, b, before ? 1 : 0, 0, 0});
    } else if (flags & (before ? PAIR_TOUCH_PERSISTS : PAIR_TOUCH_FOUND)) {
      if (!(flags & PAIR_CONTACT_POINTS)) points.resize(first);
      events.push_back({a, b, -1, first, Int(points.size()) - first});
    } else {
      points.resize(first);
    }
  }
  // What was touching at the last step and is not in now has ended.
  for (const auto &[key, t] : touching) {
    if (now.count(key)) continue;
    if (t.trigger)
      events.push_back({t.actor0, t.actor1, 2, 0, 0});
    else if (t.flags & PAIR_TOUCH_LOST)
      events.push_back({t.actor0, t.actor1, -1, 0, 0});
  }
  touching.swap(now);
}

void Scene::World::forget(const RigidActor *actor) {
  for (auto it = touching.begin(); it != touching.end();)
    if (it->first.first == actor || it->first.second == actor)
      it = touching.erase(it);
    else
      ++it;
  // Events are blanked, not erased, so that dispatched stays valid; fetchResults skips them. No
  // end event follows, since the touch is gone too.
  for (Event &e : events)
    if (e.actor0 == actor || e.actor1 == actor) e.actor0 = e.actor1 = nullptr;
}
}  // namespace XN::Backend
