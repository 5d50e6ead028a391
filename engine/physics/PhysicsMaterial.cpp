/*
 * Clamps each setting, stores it, and passes the three surface values on to the backend material
 * when they differ from what is stored. Density and the two dampings stay in the object alone,
 * while the combine modes live in the backend material alone. reset and releaseBackend make and
 * release that material under the physics write lock.
 */
#include "physics/PhysicsMaterial.h"

#include "physics/Physics.h"
#include "physics/backend/Material.h"

namespace XN {
namespace {
// File combine codes (0 average, 1 multiply, 2 minimum, 3 maximum) to backend modes and back
// (the same table both ways).
constexpr Byte CombineCodeSwap[4] = {Backend::COMBINE_AVERAGE, Backend::COMBINE_MULTIPLY, Backend::COMBINE_MIN, Backend::COMBINE_MAX};

Flt AtLeastZero(Flt v) { return v < 0 ? 0 : v; }
}  // namespace

PhysicsMaterial &PhysicsMaterial::reset() {
  // An existing backend material is kept, so repeated resets change its values and not its
  // identity.
  if (!backend_ && Physics.created()) {
    Physics.lock.enterWrite();
    // Created with zeros because the setters below skip a field that already holds 0; both sides
    // then agree either way.
    backend_ = Backend::Material::Create(0, 0, 0);
    if (backend_) backend_->userData = this;
    Physics.lock.leaveWrite();
  }
  bounciness(0).frictionStatic(0).frictionDynamic(0).bouncinessMode(0).frictionMode(0);
  density_ = 1;
  damping_ = 0.05f;
  adamping_ = 0.05f;
  return *this;
}

void PhysicsMaterial::passValue(Flt &field, Flt value, void (*pass)(Backend::Material &, Flt)) {
  // Without a backend material the value is still stored.
  if (value == field) return;
  field = value;
  if (backend_) pass(*backend_, value);
}

PhysicsMaterial &PhysicsMaterial::bounciness(Flt b) {
  passValue(bounciness_, b < 0 ? 0 : b > 1 ? 1 : b, [](Backend::Material &m, Flt v) { m.restitution(v); });
  return *this;
}
PhysicsMaterial &PhysicsMaterial::frictionStatic(Flt f) {
  passValue(friction_static_, AtLeastZero(f), [](Backend::Material &m, Flt v) { m.frictionStatic(v); });
  return *this;
}
PhysicsMaterial &PhysicsMaterial::frictionDynamic(Flt f) {
  passValue(friction_dynamic_, AtLeastZero(f), [](Backend::Material &m, Flt v) { m.frictionDynamic(v); });
  return *this;
}
PhysicsMaterial &PhysicsMaterial::density(Flt d) {
  density_ = AtLeastZero(d);
  return *this;
}
PhysicsMaterial &PhysicsMaterial::damping(Flt d) {
  damping_ = AtLeastZero(d);
  return *this;
}
PhysicsMaterial &PhysicsMaterial::adamping(Flt d) {
  adamping_ = AtLeastZero(d);
  return *this;
}

PhysicsMaterial &PhysicsMaterial::bouncinessMode(Int mode) {
  // The unsigned cast turns negative codes into large ones, so one comparison refuses both ends.
  if (backend_ && UInt(mode) < 4) backend_->restitutionMode(CombineCodeSwap[mode]);
  return *this;
}
PhysicsMaterial &PhysicsMaterial::frictionMode(Int mode) {
  if (backend_ && UInt(mode) < 4) backend_->frictionMode(CombineCodeSwap[mode]);
  return *this;
}
// The mask keeps the index inside the four-entry table.
Int PhysicsMaterial::bouncinessMode() const { return backend_ ? CombineCodeSwap[backend_->restitutionMode() & 3] : 0; }
Int PhysicsMaterial::frictionMode() const { return backend_ ? CombineCodeSwap[backend_->frictionMode() & 3] : 0; }

void PhysicsMaterial::del() {
  // The destructor comes through here too, so it leaves the default material's backend alone as
  // well.
  if (this != &Physics.mtrl_default) releaseBackend();
}

void PhysicsMaterial::releaseBackend() {
  if (!backend_) return;
  Physics.lock.enterWrite();
  // Cleared before the release so that the backend material no longer points at this object.
  backend_->userData = nullptr;
  backend_->release();
  backend_ = nullptr;
  Physics.lock.leaveWrite();
}
}  // namespace XN
