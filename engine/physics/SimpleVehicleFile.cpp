// The simple vehicle's state record (SimpleVehicle.h).
#include <cmath>

#include "file/File.h"
#include "physics/SimpleVehicle.h"

namespace XN {
namespace {
// Sizes the arrays in both save and load, so a new setting changes the record's layout and needs a
// matching setter call in load.
constexpr Int SimpleVehicleSettings = 13;

Bool SimpleVehicleFinite(const Flt *v, Int n) {
  for (Int i = 0; i < n; i++)
    if (!std::isfinite(v[i])) return false;
  return true;
}
}  // namespace

Bool SimpleVehicle::save(File &f) const {
  f.putVarUInt(0);
  if (!actor.save(f)) return false;
  f.putByte(drive_);
  const Flt settings[SimpleVehicleSettings] = {accel_,    brake_, angle_,        accelForward_, accelBackward_, brakeDecel_,     brakeRatio_,
                                               maxAngle_, grip_,  sideDamping_, suspSpring_,   suspDamping_,   suspCompression_};
  f.putN(settings, SimpleVehicleSettings);
  for (const Wheel &w : wheel_) {
    // load unpacks these nine by index, so the order here is part of the format.
    const Flt state[9] = {w.compression, w.angle, w.spin, w.contactPos.x, w.contactPos.y, w.contactPos.z,
                          w.contactNormal.x, w.contactNormal.y, w.contactNormal.z};
    f.putN(state, 9);
  }
  return f.ok();
}

Bool SimpleVehicle::load(File &f) {
  // Everything is read and checked before the vehicle changes; a bad record leaves it empty.
  Byte drive = 0;
  Flt settings[SimpleVehicleSettings], state[Wheels][9];
  // The && chain runs left to right, so the reads follow the order save wrote in and stop at the
  // first failure. The finite checks matter because the clamping setters let NaN through.
  const Bool good = f.getVarUInt() == 0 && f.ok() && actor.load(f) && f.get(drive) && f.getN(settings, SimpleVehicleSettings) &&
                    f.getN(&state[0][0], Wheels * 9) && f.ok() && SimpleVehicleFinite(settings, SimpleVehicleSettings) &&
                    SimpleVehicleFinite(&state[0][0], Wheels * 9);
  if (!good) {
    del();
    return false;
  }
  drive_ = drive;
  // Going through the setters pulls stored values into range: a brake of 2 becomes 1.
  accel(settings[0]).brake(settings[1]).angle(settings[2]).accelForward(settings[3]).accelBackward(settings[4]);
  brakeDecel(settings[5]).brakeRatio(settings[6]).maxAngle(settings[7]).grip(settings[8]).sideDamping(settings[9]);
  suspSpring(settings[10]).suspDamping(settings[11]).suspCompression(settings[12]);
  for (Int i = 0; i < Wheels; i++) {
    Wheel &w = wheel_[i];
    const Flt *s = state[i];
    // The old compression has to come back, because update damps the spring by its change.
    // Starting from 0 with c = 0.5, a step of 0.02 and suspDamping 0.7 would add a kick of 17.5
    // per unit mass.
    w.compression = s[0], w.angle = s[1], w.spin = s[2];
    w.contactPos = Vec(s[3], s[4], s[5]);
    w.contactNormal = Vec(s[6], s[7], s[8]);
  }
  return true;
}
}  // namespace XN
