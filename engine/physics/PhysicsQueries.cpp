// The physics object's queries: rays, overlaps and swept shapes over the backend scene. Hits are
// gathered from the backend first and handed to a callback after, so no user code runs under the
// backend's lock.
#include <vector>

#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/QueryReport.h"
#include "physics/SolidShape.h"
#include "physics/backend/Scene.h"

namespace XN {
namespace {
// The backend form of a solid query shape; false for shapes no query takes.
Bool QueryShape(const Shape &shape, Backend::ShapeDesc &desc, Backend::Pose &pose) {
  // The placement supplies rotation and centre, and SolidKind the type and size. When PlaceSolid
  // refuses the shape, desc and pose are left as they were, so callers must not use them after
  // false.
  SolidPlacement at;
  if (!PlaceSolid(shape, at)) return false;
  desc.type = SolidKind(shape, desc.size);
  Matrix m(at.orn);
  m.pos = at.center;
  pose = MatrixToPose(m);
  return true;
}
}  // namespace

// Finds one hit along move, which gives both the direction and the reach of the ray. Empty groups,
// a position that is not finite or a move without a usable direction answer false before the lock
// is taken.
Bool PhysicsClass::ray(const Vec &pos, const Vec &move, PhysHit *phys_hit, UInt groups) {
  Vec dir;
  Flt length;
  if (!groups || !FiniteVec(pos) || !QueryDirection(move, dir, length)) return false;
  // The member needs this-> because the local of the same name is already in scope in its own
  // initializer.
  ReadLocker lock(this->lock);
  Backend::RayHit hit;
  if (!Physx.scene || !Physx.scene->raycast(pos, dir, length, groups, hit)) return false;
  if (phys_hit) phys_hit->set(hit, length);
  return true;
}

// The physics read lock is held until the function returns, so the callback runs under it even
// though the backend call is over. Callback code must not count on being outside the physics lock.
void PhysicsClass::ray(const Vec &pos, const Vec &move, PhysHitCallback &callback, UInt groups) {
  Vec dir;
  Flt length;
  if (!groups || !FiniteVec(pos) || !QueryDirection(move, dir, length)) return;
  ReadLocker lock(this->lock);
  std::vector<Backend::RayHit> hits;
  if (Physx.scene && Physx.scene->raycastAll(pos, dir, length, groups, hits)) ReportHits(hits, length, callback);
}

Bool PhysicsClass::cuts(const Shape &shape, UInt groups) {
  Backend::ShapeDesc desc;
  Backend::Pose pose;
  if (!groups || !QueryShape(shape, desc, pose)) return false;
  ReadLocker lock(this->lock);
  // A null list asks only whether something overlaps.
  return Physx.scene && Physx.scene->overlap(desc, pose, groups, nullptr);
}

// The actors are collected as plain pointers, and the read lock stays held while they are
// reported.
void PhysicsClass::cuts(const Shape &shape, PhysCutsCallback &callback, UInt groups) {
  Backend::ShapeDesc desc;
  Backend::Pose pose;
  if (!groups || !QueryShape(shape, desc, pose)) return;
  ReadLocker lock(this->lock);
  std::vector<Backend::RigidActor *> actors;
  if (Physx.scene && Physx.scene->overlap(desc, pose, groups, &actors)) ReportActors(actors, callback);
}

Bool PhysicsClass::sweep(const Shape &shape, const Vec &move, PhysHit *phys_hit, UInt groups) {
  Backend::ShapeDesc desc;
  Backend::Pose pose;
  Vec dir;
  Flt length;
  if (!groups || !QueryShape(shape, desc, pose) || !QueryDirection(move, dir, length)) return false;
  ReadLocker lock(this->lock);
  Backend::RayHit hit;
  // A caller who wants no details gets only the yes or no, so the backend is given no record to
  // fill.
  if (!Physx.scene || !Physx.scene->sweep(desc, pose, dir, length, groups, phys_hit ? &hit : nullptr)) return false;
  if (phys_hit) phys_hit->set(hit, length);
  return true;
}

void PhysicsClass::sweep(const Shape &shape, const Vec &move, PhysHitCallback &callback, UInt groups) {
  Backend::ShapeDesc desc;
  Backend::Pose pose;
  Vec dir;
  Flt length;
  if (!groups || !QueryShape(shape, desc, pose) || !QueryDirection(move, dir, length)) return;
  ReadLocker lock(this->lock);
  std::vector<Backend::RayHit> hits;
  if (Physx.scene && Physx.scene->sweepAll(desc, pose, dir, length, groups, hits)) ReportHits(hits, length, callback);
}

// Shifts the shape up to the first hit, or the whole way when there is none. With move (4, 0, 0)
// and a hit at frac 0.25 the shape advances by 1 along x. Shape kinds outside the four listed, and
// calls with no groups, are moved the full distance without a hit.
Bool PhysicsClass::move(Shape &shape, const Vec &move, UInt groups) {
  Bool solid = shape.type == SHAPE_BALL || shape.type == SHAPE_BOX || shape.type == SHAPE_OBOX || shape.type == SHAPE_CAPSULE;
  PhysHit hit;
  Bool found = solid && sweep(shape, move, &hit, groups);
  shape += found ? move * hit.frac : move;
  return found;
}

namespace {
// Wraps the solid in a Shape, moves that, and copies the result back through the member pointer.
// Member must name the Shape member that matches Solid, since that is where the moved value is
// read from.
template <typename Solid, typename Member> Bool MoveSolid(PhysicsClass &physics, Solid &solid, Member member, const Vec &move, UInt groups) {
  Shape shape(solid);
  Bool found = physics.move(shape, move, groups);
  solid = shape.*member;
  return found;
}
}  // namespace

Bool PhysicsClass::move(Ball &ball, const Vec &m, UInt groups) { return MoveSolid(*this, ball, &Shape::ball, m, groups); }
Bool PhysicsClass::move(Box &box, const Vec &m, UInt groups) { return MoveSolid(*this, box, &Shape::box, m, groups); }
Bool PhysicsClass::move(OBox &obox, const Vec &m, UInt groups) { return MoveSolid(*this, obox, &Shape::obox, m, groups); }
Bool PhysicsClass::move(Capsule &capsule, const Vec &m, UInt groups) { return MoveSolid(*this, capsule, &Shape::capsule, m, groups); }
}  // namespace XN
