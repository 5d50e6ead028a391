// The actor's 99-byte state record.
#include <cstring>

#include "file/File.h"
#include "physics/Actor.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/backend/Constraint.h"

namespace XN {
namespace {
// Written ahead of the record; load() refuses any other value.
constexpr UInt ActorRecordVersion = 0;
constexpr Int ActorRecordBytes = 99;

// The values are part of the file format. The four locks take bits 0 to 3, and the rest follow the
// order of bits[] in save(), so the two must change together.
enum ACTOR_RECORD_FLAG : UInt {
  RECORD_LOCK_X = 0x1,
  RECORD_LOCK_Y = 0x2,
  RECORD_LOCK_Z = 0x4,
  RECORD_LOCK_ROT = 0x8,
  RECORD_KINEMATIC = 0x10,
  RECORD_GRAVITY = 0x20,
  RECORD_RAY = 0x40,
  RECORD_COLLISION = 0x80,
  RECORD_TRIGGER = 0x100,
  RECORD_SLEEP = 0x200,
  RECORD_CCD = 0x400,
};

// Field offsets.
enum : Int { AT_GROUP = 0, AT_DOMINANCE = 1, AT_USER = 3, AT_FLAGS = 7, AT_MASS = 11, AT_DAMPING = 15, AT_ADAMPING = 19, AT_SLEEP = 23, AT_VEL = 27, AT_ANG_VEL = 39, AT_MATRIX = 51 };
// 51 + 48 = 99, so a matrix of another size stops the build instead of changing the format.
static_assert(sizeof(Matrix) == 48 && AT_MATRIX + sizeof(Matrix) == ActorRecordBytes);

// Copies bytes because the fields are packed and often unaligned: AT_FLAGS is 7, for example.
template <typename T> void Put(Byte *record, Int at, const T &value) { std::memcpy(record + at, &value, sizeof(T)); }
template <typename T> T Get(const Byte *record, Int at) {
  T value;
  std::memcpy(&value, record + at, sizeof(T));
  return value;
}
}  // namespace

Bool Actor::save(File &f) const {
  Byte r[ActorRecordBytes] = {};
  UInt flags = 0;
  const Bool locks[4] = {lockPosX(), lockPosY(), lockPosZ(), lockRot()};
  const Bool bits[] = {kinematic(), gravity(), ray(), collision(), trigger(), sleep(), ccd()};
  for (Int i = 0; i < 4; i++) flags |= locks[i] ? 1u << i : 0;
  // sizeof serves as the element count because a Bool takes one byte. Entry 5, sleep, gives 0x10
  // << 5 = 0x200, which is RECORD_SLEEP.
  for (Int i = 0; i < Int(sizeof(bits)); i++) flags |= bits[i] ? RECORD_KINEMATIC << i : 0;
  Matrix m = matrix();
  // Locked axes are saved from the joint's anchor, not from the current pose, so that any drift
  // away from the anchor is not stored as the new place.
  if (lock_joint.created()) {
    ReadLocker lock(Physics.lock);
    Matrix held = PoseToMatrix(lock_joint.constraint->worldFrame());
    for (Int i = 0; i < 3; i++)
      if (locks[i]) (&m.pos.x)[i] = (&held.pos.x)[i];
    if (locks[3]) static_cast<Matrix3 &>(m) = held;
  }
  Put(r, AT_GROUP, group());
  Put(r, AT_DOMINANCE, dominance());
  // The user pointer means nothing in another run, so its four bytes are written as zero.
  Put(r, AT_USER, UInt(0));
  Put(r, AT_FLAGS, flags);
  Put(r, AT_MASS, mass());
  Put(r, AT_DAMPING, damping());
  Put(r, AT_ADAMPING, adamping());
  Put(r, AT_SLEEP, sleepEnergy());
  Put(r, AT_VEL, vel());
  Put(r, AT_ANG_VEL, angVel());
  Put(r, AT_MATRIX, m);
  f.putVarUInt(ActorRecordVersion);
  f.put(r, ActorRecordBytes);
  return f.ok();
}

Bool Actor::load(File &f) {
  Byte r[ActorRecordBytes];
  // A wrong version or a short read returns before the actor is changed.
  if (f.getVarUInt() != ActorRecordVersion || !f.ok() || !f.get(r, ActorRecordBytes)) return false;
  UInt flags = Get<UInt>(r, AT_FLAGS);
  group(Get<Byte>(r, AT_GROUP));
  dominance(Get<Byte>(r, AT_DOMINANCE));
  sleepEnergy(Get<Flt>(r, AT_SLEEP));
  // The pose goes in before the locks, because a newly made lock joint anchors at the pose the
  // actor has at that moment.
  matrix(Get<Matrix>(r, AT_MATRIX));
  vel(Get<Vec>(r, AT_VEL));
  angVel(Get<Vec>(r, AT_ANG_VEL));
  lockPosX(flags & RECORD_LOCK_X).lockPosY(flags & RECORD_LOCK_Y).lockPosZ(flags & RECORD_LOCK_Z).lockRot(flags & RECORD_LOCK_ROT);
  kinematic(flags & RECORD_KINEMATIC).gravity(flags & RECORD_GRAVITY).ray(flags & RECORD_RAY);
  collision(flags & RECORD_COLLISION).trigger(flags & RECORD_TRIGGER);
  // Comes after the locks, since releasing one can wake the body.
  sleep(flags & RECORD_SLEEP);
  ccd(flags & RECORD_CCD);
  return f.ok();
}
}  // namespace XN
