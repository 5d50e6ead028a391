#pragma once
// PhysxClass (the global Physx): what the physics object makes of the backend and owns: the
// scene, the job pool that stands for the SDK's CPU dispatcher (processor threads - 1 workers,
// not used by the synchronous step), the actor ignore table and the id pools of actors and
// vehicles. Bullet's heap is counted in allocations(). Nothing is loaded from libraries.
//
// Threads: create and del run under the physics lock (PhysicsClass); the ignore table is read
// by the filter rule under the backend lock while the scene steps.
#include "memory/IdPool.h"
#include "memory/Memc.h"
#include "physics/PhysPart.h"
#include "physics/backend/BackendTypes.h"

namespace XN {
class Str;
struct PhysicsVehicle;
namespace Backend {
class BatchQuery;
class Scene;
class JobPool;
}

constexpr Int PhysIgnoreIds = 1024;  // actor ignore ids are below this
constexpr Int PhysIgnoreTableBytes = PhysIgnoreIds * PhysIgnoreIds / 8;

class PhysxClass {
 public:
  Backend::Scene *scene = nullptr;
  Backend::JobPool *dispatcher = nullptr;
  Byte *ignore_table = nullptr;  // PhysIgnoreTableBytes bits, (a, b) at byte (b >> 3) * 1024 + a, bit b & 7
  IdPool actor_ids, vehicle_ids;
  PhysPart wheel;  // the unit wheel hull: the 8-sided tube of radius 1 and height 1 along x
  Backend::RayHit wheel_hits[4];  // the wheel raycast batch's results
  Backend::BatchQuery *wheel_query = nullptr;  // 4 rays through WheelPreFilter
  // The vehicles on Bullet's raycast vehicle (Vehicle), sorted by address, updated before the
  // simple vehicles.
  Memc<PhysicsVehicle *> sdk_vehicles;

  // Live Bullet blocks.
  Int allocations() const;
  // Makes the scene, the dispatcher, the tables, the wheel hull and the wheel raycast batch;
  // false (everything released) on failure.
  // The path is made to end with a separator and the library-load lock is taken, though
  // nothing is loaded.
  Bool create(const Str &path, Int reserved);
  void del();

  Bool ignored(UInt id_a, UInt id_b) const;
  void ignore(UInt id_a, UInt id_b, Bool on);  // ids below PhysIgnoreIds; others do nothing
};
extern PhysxClass Physx;

// Whether two actors ignore each other: true for the same actor, false when either is null or
// has ignore id 0, else the ignore table's bit.
Bool ActorsIgnored(const Backend::RigidActor *a, const Backend::RigidActor *b);
// The wheel rays' pre-filter: a shape whose ignore id (word 1) is the query's is ignored.
UInt WheelPreFilter(const Backend::FilterData &query, const Backend::FilterData &shape);
// The filter rule the scene applies to every pair (see Physics.h).
UInt PhysicsFilterRule(const Backend::ShapeFilter &a, const Backend::ShapeFilter &b, UInt &pair_flags);
}  // namespace XN
