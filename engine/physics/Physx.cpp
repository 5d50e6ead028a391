/*
 * Builds and tears down the backend objects behind physics, and decides which pairs of shapes may
 * touch. create makes the scene first, then the tables, the wheel hull and the wheel ray batch
 * that depends on the scene; del releases them and clears the fields, so it also serves as the
 * clean-up of a failed create. The scene is given PhysicsFilterRule, which combines the group
 * masks and contact reports in Physics with the ignore table kept here.
 */
#include "physics/Physx.h"

#include "physics/Physics.h"
#include "physics/PhysicsErrors.h"
#include "physics/PhysicsEvents.h"
#include "geometry/Tube.h"
#include "mesh/MeshBase.h"
#include "physics/backend/BackendMemory.h"
#include "physics/backend/BatchQuery.h"
#include "physics/backend/JobPool.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"
#include "memory/Memory.h"
#include "platform/CPU.h"
#include "platform/LibraryLoadLock.h"
#include "string/Str.h"

namespace XN {
PhysxClass Physx;

Int PhysxClass::allocations() const { return Backend::Allocations(); }

Bool PhysxClass::create(const Str &path, Int reserved) {
  (void)reserved;
  Str folder = path;
  folder.tailSlash(true);  // where the libraries would be: nothing is loaded from it
  LibraryLoadLock.enterWrite();
  Backend::SetErrorSink(&PhysicsErrors);
  dispatcher = new Backend::JobPool(Int(Cpu.threads) - 1);
  Backend::SceneDesc desc;
  desc.gravity = Vec(0, 0, 0);
  desc.filter = PhysicsFilterRule;
  desc.events = &PhysicsEvents;
  desc.flags = 4;
  desc.dispatcher = dispatcher;
  scene = Backend::Scene::Create(desc);
  if (scene) {
    ignore_table = static_cast<Byte *>(AllocZero(PhysIgnoreTableBytes));
    actor_ids.take();  // id 0 means none
    vehicle_ids.take();
    MeshBase tube;
    tube.create(Tube(1, 1, Vec(0, 0, 0), Vec(1, 0, 0)), 0, 8);
    if (wheel.createConvexTry(tube, 1, false) && wheel.type == PHYS_CONVEX) {
      Backend::BatchQueryDesc batch;
      batch.max_raycasts = 4;
      batch.ray_results = wheel_hits;
      batch.pre_filter = WheelPreFilter;
      wheel_query = Backend::BatchQuery::Create(*scene, batch);
    }
  }
  // The batch is made last, so a null here stands for a failure at any earlier stage too.
  if (!wheel_query) del();
  LibraryLoadLock.leaveWrite();
  return wheel_query != nullptr;
}

// The order matters: the batch was made on the scene and the scene was given the dispatcher, so
// each goes before what it was built with. Null members are skipped, which lets a partly made
// object be released.
void PhysxClass::del() {
  if (wheel_query) wheel_query->release();
  wheel_query = nullptr;
  wheel.del();
  for (Backend::RayHit &hit : wheel_hits) hit = Backend::RayHit();
  if (scene) scene->release();
  scene = nullptr;
  delete dispatcher;
  dispatcher = nullptr;
  Ptr table = ignore_table;
  Free(table);
  ignore_table = nullptr;
  actor_ids = IdPool();
  vehicle_ids = IdPool();
  sdk_vehicles.del();
  Backend::SetErrorSink(nullptr);
}

Bool PhysxClass::ignored(UInt a, UInt b) const {
  // Pair (5, 10) is bit 2 of byte 1029, from (10 >> 3) * 1024 + 5. The pair is ordered: (10, 5) is
  // bit 5 of byte 10, a separate entry. The range test comes first because larger ids would index
  // outside the table.
  return ignore_table && a < PhysIgnoreIds && b < PhysIgnoreIds && (ignore_table[(b >> 3) * PhysIgnoreIds + a] >> (b & 7) & 1);
}

void PhysxClass::ignore(UInt a, UInt b, Bool on) {
  if (!ignore_table || a >= PhysIgnoreIds || b >= PhysIgnoreIds) return;
  // Changes only this order of the pair; the other seven bits of the byte belong to other ids.
  Byte &byte = ignore_table[(b >> 3) * PhysIgnoreIds + a];
  byte = on ? Byte(byte | 1 << (b & 7)) : Byte(byte & ~(1 << (b & 7)));
}

Bool ActorsIgnored(const Backend::RigidActor *a, const Backend::RigidActor *b) {
  if (a == b) return true;
  if (!a || !b) return false;
  UInt ia = a->filter().word1, ib = b->filter().word1;
  return ia && ib && Physx.ignored(ia, ib);
}

UInt WheelPreFilter(const Backend::FilterData &query, const Backend::FilterData &shape) {
  // Lets the wheel rays pass through shapes that carry the query's own id and stop at the others.
  return query.word1 == shape.word1 ? Backend::QUERY_IGNORE : Backend::QUERY_BLOCK;
}

UInt PhysicsFilterRule(const Backend::ShapeFilter &a, const Backend::ShapeFilter &b, UInt &pair_flags) {
  // Triggers are settled before the group masks and the ignore table, so neither of these keeps a
  // trigger from reporting touches.
  if (a.trigger || b.trigger) {
    pair_flags = Backend::PairTouchFlags;
    return Backend::FILTER_DEFAULT;
  }
  UInt g0 = a.data.word0 & 0xFF, g1 = b.data.word0 & 0xFF;
  // Groups of 32 and above are suppressed before they can index the masks or be used as a shift.
  // For groups 3 and 5, bit 5 of mask 3 decides; mask 5 is not consulted in that order.
  if (g0 >= 32 || g1 >= 32 || !(Physics.collision_masks[g0] >> g1 & 1)) return Backend::FILTER_SUPPRESS;
  if (a.data.word1 && b.data.word1 && Physx.ignored(a.data.word1, b.data.word1)) return Backend::FILTER_SUPPRESS;
  // Extra flags requested by either shape apply to the pair.
  pair_flags = a.data.word2 | b.data.word2 | Backend::PAIR_SOLVE_CONTACT | Backend::PAIR_DISCRETE_CONTACT;
  // Touch events and contact points are requested only for reported group pairs, sparing the
  // others that work.
  if (Physics.report[g0][g1]) pair_flags |= Backend::PairTouchFlags | Backend::PAIR_CONTACT_POINTS;
  return Backend::FILTER_DEFAULT;
}
}  // namespace XN
