// The joint record: save and load.
#include <cmath>

#include "file/File.h"
#include "physics/Actor.h"
#include "physics/Joint.h"
#include "physics/JointFrame.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/backend/Constraint.h"

namespace XN {
namespace {
// load accepts only this exact number, so a change to the layout below needs a new one.
constexpr UInt JointRecordVersion = 0;

// Writes 18 floats, paired by meaning: both anchors, both x axes, both y axes. z is left out
// because JointFrame rebuilds it as Cross(x, y). Reader::frames must read in the same order.
void PutFrames(File &f, const Backend::JointDesc &d) {
  const Matrix m0 = PoseToMatrix(d.frame0), m1 = PoseToMatrix(d.frame1);
  f.put(m0.pos);
  f.put(m1.pos);
  f.put(m0.x);
  f.put(m1.x);
  f.put(m0.y);
  f.put(m1.y);
}

// Reads a record's values, noting whether every one of them is finite.
struct Reader {
  File &f;
  // Once false it stays false, so load can read a whole record and test it once at the end.
  Bool finite = true;

  Bool flag() { return f.getByte() != 0; }
  Flt flt() {
    Flt v = 0;
    f.get(v);
    finite = finite && std::isfinite(v);
    return v;
  }
  Vec vec() {
    Vec v;
    // Separate statements fix the order of the reads; as arguments of one call they could be
    // evaluated in any order.
    v.x = flt();
    v.y = flt();
    v.z = flt();
    return v;
  }
  // Anchors, axes and normals of both frames.
  Bool frames(Backend::JointDesc &d) {
    Vec anchor[2], axis[2], normal[2];
    for (Vec *v : {anchor, axis, normal})
      for (Int i = 0; i < 2; i++) v[i] = vec();
    return f.ok() && finite && JointFrame(anchor[0], axis[0], normal[0], d.frame0) && JointFrame(anchor[1], axis[1], normal[1], d.frame1);
  }
};
}  // namespace

Bool Joint::save(File &f) const {
  f.putVarUInt(JointRecordVersion);
  // broken() also covers a null constraint, so kind() is reached only with a joint held. A broken
  // joint is saved as kind 0 and loads as an empty one.
  Byte kind = broken() ? Backend::JOINT_NONE : constraint->kind();
  f.putByte(kind);
  if (kind == Backend::JOINT_NONE) return f.ok();
  const Backend::JointDesc &d = constraint->desc();
  switch (kind) {
    case Backend::JOINT_HINGE: {
      PutFrames(f, d);
      f.putByte(d.collision).putByte(d.limit).putByte(d.bounce);
      if (d.limit) {
        // Back to the caller's sense, min then max: low = -1 and high = 0.5 are written as -0.5
        // and 1.
        f.put(-d.high);
        f.put(-d.low);
      }
      const Backend::HingeDrive &drive = constraint->drive();
      f.putByte(drive.enabled).putByte(drive.free_spin);
      f.put(drive.velocity);
      f.put(drive.force_limit);
      f.put(drive.gear_ratio);
      break;
    }
    case Backend::JOINT_SPHERICAL:
      PutFrames(f, d);
      f.putByte(d.collision).putByte(d.swing_limit).putByte(d.twist_limit).putByte(d.bounce);
      if (d.swing_limit) f.put(d.swing);
      if (d.twist_limit) f.put(d.twist);
      break;
    case Backend::JOINT_SLIDER:
      PutFrames(f, d);
      // No limit flag is written, since createSlider sets limits every time; load sets the flag
      // itself. Unlike in the hinge's data, the collision byte follows the limits.
      f.put(-d.high);
      f.put(-d.low);
      f.putByte(d.collision);
      break;
    case Backend::JOINT_DISTANCE:
      f.put(d.frame0.pos);
      f.put(d.frame1.pos);
      f.put(d.min);
      f.put(d.max);
      f.putByte(d.collision).putByte(d.spring);
      if (d.spring) {
        f.put(d.stiffness);
        f.put(d.damping);
      }
      break;
    default: break;  // fixed: rebuilt from the actors' poses
  }
  f.put(constraint->breakForce());
  f.put(constraint->breakTorque());
  return f.ok();
}

Bool Joint::load(File &f, Actor &a0, Actor *a1) {
  del();
  if (f.getVarUInt() != JointRecordVersion || !f.ok()) return false;
  Byte kind = f.getByte();
  if (!f.ok() || kind > Backend::JOINT_DISTANCE) return false;
  // An empty record ends at its kind byte, so the break values must not be read.
  if (kind == Backend::JOINT_NONE) return true;
  Reader r{f};
  Backend::JointDesc d;
  d.kind = Backend::JOINT_KIND(kind);
  Backend::HingeDrive drive;
  // Stays true for the fixed and distance kinds, which store no axes to check.
  Bool frames = true;
  switch (kind) {
    case Backend::JOINT_HINGE: {
      frames = r.frames(d);
      d.collision = r.flag();
      d.limit = r.flag();
      d.bounce = r.flag();
      // The first float is min, which is -high, so high is read before low; the comma keeps that
      // order.
      if (d.limit) d.high = -r.flt(), d.low = -r.flt();
      drive.enabled = r.flag();
      drive.free_spin = r.flag();
      drive.velocity = r.flt();
      drive.force_limit = r.flt();
      drive.gear_ratio = r.flt();
      break;
    }
    case Backend::JOINT_SPHERICAL:
      frames = r.frames(d);
      d.collision = r.flag();
      d.swing_limit = r.flag();
      d.twist_limit = r.flag();
      d.bounce = r.flag();
      if (d.swing_limit) d.swing = r.flt();
      if (d.twist_limit) d.twist = r.flt();
      break;
    case Backend::JOINT_SLIDER:
      frames = r.frames(d);
      d.limit = true;
      d.high = -r.flt();
      d.low = -r.flt();
      d.collision = r.flag();
      break;
    case Backend::JOINT_DISTANCE:
      d.frame0.pos = r.vec();
      d.frame1.pos = r.vec();
      d.min = r.flt();
      d.max = r.flt();
      d.collision = r.flag();
      d.spring = r.flag();
      if (d.spring) d.stiffness = r.flt(), d.damping = r.flt();
      break;
    default: break;
  }
  Flt force = r.flt(), torque = r.flt();
  // Nothing has been created up to here, so a bad record leaves the joint empty.
  if (!f.ok() || !r.finite || !frames) return false;
  // A fixed joint takes its frames from the current poses. The other descriptions already hold
  // local frames and limits in the backend's sense, so they go straight to create; the public
  // methods would convert them again.
  if (kind == Backend::JOINT_FIXED)
    createFixed(a0, a1);
  else
    create(d, a0, a1);
  if (!constraint) return true;
  if (kind == Backend::JOINT_HINGE) constraint->drive(drive, Physics.step_time);
  breakable(force, torque);
  return true;
}
}  // namespace XN
