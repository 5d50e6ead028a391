// Joint creation, breaking and the hinge's accessors.
#include "physics/Joint.h"

#include <algorithm>
#include <initializer_list>

#include "math/MathConstants.h"
#include "math/VecGeometry.h"
#include "physics/Actor.h"
#include "physics/JointFrame.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/SolidShape.h"
#include "physics/backend/Constraint.h"

namespace XN {
namespace {
// The largest finite Flt, which breakable puts in place of a negative limit. It has to be finite
// because a saved joint writes it and load rejects a record holding infinity.
constexpr Flt Unbreakable = 3.4028235e38f;
constexpr Flt PairSwingMax = 1.2566371f;  // 0.4 pi
// Smallest cone half-angle, in radians. create raises anything below it, so a swing of 0 becomes
// 3.5e-5, including the 0 that spherical stores when there is no swing limit.
constexpr Flt SwingLeast = 3.5e-5f;

// The frames of a joint at world anchor and axis: in a0's space and in a1's (world space without
// a1). False for values that are not finite or a zero axis.
Bool Frames(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, Backend::JointDesc &desc) {
  if (!FiniteVec(axis)) return false;
  // One world-space normal serves both actors, so the two local frames describe the same world
  // frame at the actors' current poses. Choosing a normal per actor could start the joint twisted.
  Vec normal = PerpN(axis);
  const Matrix m[2] = {a0.matrix(), a1 ? a1->matrix() : MatrixIdentity};
  Backend::Pose *frames[2] = {&desc.frame0, &desc.frame1};
  for (Int i = 0; i < 2; i++) {
    Vec local_anchor = anchor, local_axis = axis, local_normal = normal;
    local_anchor.div(m[i], true);
    // Axis and normal are directions, so they go through the rotation part alone; using the whole
    // matrix would mix the actor's position into them.
    local_axis.div(static_cast<const Matrix3 &>(m[i]), true);
    local_normal.div(static_cast<const Matrix3 &>(m[i]), true);
    // The anchor was not tested above and a zero axis passes FiniteVec; both are caught here,
    // after conversion. A failure at the second actor leaves frame0 already written, so callers
    // must drop the description on false.
    if (!JointFrame(local_anchor, local_axis, local_normal, *frames[i])) return false;
  }
  return true;
}

// Feeds the hinge getters: without a constraint they read the fields of a default-constructed
// HingeDrive.
Backend::HingeDrive DriveOf(const Joint &joint) {
  return joint.constraint ? joint.constraint->drive() : Backend::HingeDrive();
}

Bool Finite(std::initializer_list<Flt> values) { return FiniteValues(values.begin(), Int(values.size())); }

// One field of a hinge's drive; values that are not finite are ignored.
template <typename T> Joint &SetDrive(Joint &joint, T Backend::HingeDrive::*field, T value) {
  if (!joint.constraint || joint.constraint->kind() != Backend::JOINT_HINGE) return joint;
  // The field is changed on a copy and the copy is tested before the whole drive goes to the
  // backend, so a NaN velocity leaves the running drive as it was.
  Backend::HingeDrive d = joint.constraint->drive();
  d.*field = value;
  if (Finite({d.velocity, d.force_limit, d.gear_ratio})) joint.constraint->drive(d, Physics.step_time);
  return joint;
}

}  // namespace

// Every creating method ends here with its description filled in except for the two backend
// actors. A null a1 is passed on as a null actor1, which stands for the world.
void Joint::create(Backend::JointDesc &desc, Actor &a0, Actor *a1) {
  // del takes the physics lock itself, so it runs before this function's own lock and not inside
  // it.
  del();
  WriteLocker lock(Physics.lock);
  if (!Physx.scene || !a0.actor || (a1 && !a1->actor)) return;
  desc.actor0 = a0.actor;
  desc.actor1 = a1 ? a1->actor : nullptr;
  // The cone never closes completely.
  if (desc.kind == Backend::JOINT_SPHERICAL) desc.swing = std::max(desc.swing, SwingLeast);
  constraint = Backend::Constraint::Create(desc);
}

void Joint::del() {
  // Leaving before the lock makes del cheap to repeat: axial and spherical call it, then create
  // calls it again on the empty joint.
  if (!constraint) return;
  WriteLocker lock(Physics.lock);
  if (Physx.scene) constraint->release();
  constraint = nullptr;
}

Joint &Joint::createFixed(Actor &a0, Actor *a1) {
  Backend::JointDesc desc;
  desc.kind = Backend::JOINT_FIXED;
  // at1 becomes the pose of a0 as seen from a1, or stays its world pose without a1. With a0 at x =
  // 5 and a1 at x = 2, both unrotated, at1 lies at x = 3.
  Matrix m0 = a0.matrix(), at1 = m0;
  if (a1) m0.div(a1->matrix(), at1, true);
  desc.frame1 = MatrixToPose(at1);
  create(desc, a0, a1);
  return *this;
}

Joint &Joint::createHinge(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, Bool collision) {
  return axial(Backend::JOINT_HINGE, a0, a1, anchor, axis, nullptr, collision, false);
}

Joint &Joint::createHinge(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, Flt min_angle, Flt max_angle, Bool collision) {
  const Flt limits[2] = {min_angle, max_angle};
  return axial(Backend::JOINT_HINGE, a0, a1, anchor, axis, limits, collision, false);
}

Joint &Joint::createPairHinge(Actor &a0, Actor &a1, const Vec &anchor, const Vec &axis, Flt min_angle, Flt max_angle) {
  const Flt limits[2] = {min_angle, max_angle};
  return axial(Backend::JOINT_HINGE, a0, &a1, anchor, axis, limits, false, true);
}

Joint &Joint::createSlider(Actor &a0, Actor *a1, const Vec &anchor, const Vec &dir, Flt min, Flt max, Bool collision) {
  const Flt limits[2] = {min, max};
  return axial(Backend::JOINT_SLIDER, a0, a1, anchor, dir, limits, collision, false);
}

Joint &Joint::axial(Byte kind, Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, const Flt *limits, Bool collision, Bool bounce) {
  // Deleting first, and not just in create, makes rejected limits or frames leave the object
  // empty; otherwise the previous joint would survive a failed call.
  del();
  Backend::JointDesc desc;
  desc.kind = Backend::JOINT_KIND(kind);
  desc.collision = collision;
  desc.bounce = bounce;
  desc.limit = limits != nullptr;
  // Negating reverses the order, so the bounds also trade places: limits of -0.5 and 1 become low
  // = -1 and high = 0.5. Joint::save undoes this when it writes them.
  if (limits) {
    if (!Finite({limits[0], limits[1]})) return *this;
    // [min, max] of actor 0 against actor 1; the backend measures actor 1 against actor 0.
    desc.low = -limits[1];
    desc.high = -limits[0];
  }
  if (Frames(a0, a1, anchor, axis, desc)) create(desc, a0, a1);
  return *this;
}

Joint &Joint::createSpherical(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, const Flt *swing, const Flt *twist, Bool collision) {
  return spherical(a0, a1, anchor, axis, swing, twist, collision, false);
}

Joint &Joint::createPairSpherical(Actor &a0, Actor &a1, const Vec &anchor, const Vec &axis, Flt swing, Flt twist) {
  // A swing of 2 becomes 1.2566371, and so does positive infinity. NaN comes through std::min
  // unchanged and is rejected by the finite test in spherical.
  swing = std::min(swing, PairSwingMax);
  // The pointers refer to this call's own parameters, which is enough because spherical copies the
  // values into the description before it returns.
  return spherical(a0, &a1, anchor, axis, &swing, &twist, false, true);
}

Joint &Joint::spherical(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, const Flt *swing, const Flt *twist, Bool collision, Bool bounce) {
  del();
  Backend::JointDesc desc;
  desc.kind = Backend::JOINT_SPHERICAL;
  desc.collision = collision;
  desc.bounce = bounce;
  // The pointers decide whether a limit exists, the values how wide it is. An absent limit gets
  // the value 0 so that the finite test below has something valid to read.
  desc.swing_limit = swing != nullptr;
  desc.twist_limit = twist != nullptr;
  desc.swing = swing ? *swing : 0;
  desc.twist = twist ? *twist : 0;
  if (Finite({desc.swing, desc.twist}) && Frames(a0, a1, anchor, axis, desc)) create(desc, a0, a1);
  return *this;
}

Joint &Joint::createDistance(Actor &a0, Actor *a1, const Vec &local_anchor0, const Vec &local_anchor1, Flt min, Flt max, const Flt *spring, Bool collision) {
  del();
  Backend::JointDesc desc;
  desc.kind = Backend::JOINT_DISTANCE;
  desc.collision = collision;
  // The anchors are already local and a distance needs no axis, so Frames is skipped and only the
  // positions are set. That is why the anchors get their own finite test below.
  desc.frame0.pos = local_anchor0;
  desc.frame1.pos = local_anchor1;
  desc.min = min;
  desc.max = max;
  desc.spring = spring != nullptr;
  if (spring) desc.stiffness = spring[0], desc.damping = spring[1];
  if (FiniteVec(local_anchor0) && FiniteVec(local_anchor1) && Finite({min, max, desc.stiffness, desc.damping}))
    create(desc, a0, a1);
  return *this;
}

Joint &Joint::breakable(Flt max_force, Flt max_torque) {
  // Each limit is replaced on its own: breakable(-1, 50) passes 3.4028235e38 and 50, and as the
  // smaller one sets the threshold, the torque value decides.
  if (constraint) constraint->breakable(max_force < 0 ? Unbreakable : max_force, max_torque < 0 ? Unbreakable : max_torque, Physics.step_time);
  return *this;
}

Bool Joint::broken() const { return !constraint || constraint->broken(); }

Joint &Joint::changed() {
  if (constraint) constraint->changed();
  return *this;
}

Matrix Joint::localMatrix(Bool second) const {
  if (!constraint) return MatrixIdentity;
  const Backend::JointDesc &d = constraint->desc();
  return PoseToMatrix(second ? d.frame1 : d.frame0);
}

Flt Joint::hingeAngle() const { return constraint ? constraint->hingeAngle() : 0; }
Flt Joint::hingeVelocity() const { return constraint ? constraint->hingeVelocity() : 0; }
Bool Joint::hingeDriveEnabled() const { return DriveOf(*this).enabled; }
Bool Joint::hingeDriveFreeSpin() const { return DriveOf(*this).free_spin; }
Flt Joint::hingeDriveVelocity() const { return DriveOf(*this).velocity; }
Flt Joint::hingeDriveForceLimit() const { return DriveOf(*this).force_limit; }
Flt Joint::hingeDriveGearRatio() const { return DriveOf(*this).gear_ratio; }

Joint &Joint::hingeDriveEnabled(Bool on) { return SetDrive(*this, &Backend::HingeDrive::enabled, on); }
Joint &Joint::hingeDriveFreeSpin(Bool on) { return SetDrive(*this, &Backend::HingeDrive::free_spin, on); }
Joint &Joint::hingeDriveVelocity(Flt velocity) { return SetDrive(*this, &Backend::HingeDrive::velocity, velocity); }
Joint &Joint::hingeDriveForceLimit(Flt force) { return SetDrive(*this, &Backend::HingeDrive::force_limit, force); }
Joint &Joint::hingeDriveGearRatio(Flt ratio) { return SetDrive(*this, &Backend::HingeDrive::gear_ratio, ratio); }
}  // namespace XN
