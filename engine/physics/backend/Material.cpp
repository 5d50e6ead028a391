/*
 * Stores surface values behind the backend lock and combines those of two touching surfaces.
 * Setters check their input first and take the lock only to store it, so a refused value changes
 * nothing. Getters copy a field out under the same lock, whereas the two combining functions read
 * the fields directly.
 */
#include "physics/backend/Material.h"

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BackendLock.h"

namespace XN::Backend {
namespace {
// A NaN would pass through unchanged, so callers check for finite values first.
Flt NotNegative(Flt v) { return v < 0 ? 0 : v; }
}  // namespace

Flt Combine(Flt a, Byte mode_a, Flt b, Byte mode_b) {
  // The higher mode decides for both surfaces: 0.2 with average against 0.8 with maximum gives
  // 0.8. A value outside the listed modes falls to the average.
  switch (mode_a > mode_b ? mode_a : mode_b) {
    case COMBINE_MIN: return a < b ? a : b;
    case COMBINE_MULTIPLY: return a * b;
    case COMBINE_MAX: return a > b ? a : b;
    default: return (a + b) * 0.5f;
  }
}

Material *Material::Create(Flt friction_static, Flt friction_dynamic, Flt restitution) {
  const Flt values[] = {friction_static, friction_dynamic, restitution};
  if (!CheckFinite(values, 3, "Material::Create: a value is not finite", __FILE__, __LINE__)) return nullptr;
  SyncLocker lock(Lock());
  Material *m = new Material;
  m->friction_static_ = NotNegative(friction_static);
  m->friction_dynamic_ = NotNegative(friction_dynamic);
  m->restitution_ = NotNegative(restitution);
  return m;
}

void Material::release() {
  // The lock belongs to the backend, not to the material, so it can still be let go after the
  // deletion.
  SyncLocker lock(Lock());
  delete this;
}

namespace {
// Returns by value: the copy is made before the locker lets go.
template <typename T> T ReadLocked(const T &field) {
  SyncLocker lock(Lock());
  return field;
}
}  // namespace

Flt Material::frictionStatic() const { return ReadLocked(friction_static_); }
Flt Material::frictionDynamic() const { return ReadLocked(friction_dynamic_); }
Flt Material::restitution() const { return ReadLocked(restitution_); }
Byte Material::frictionMode() const { return ReadLocked(friction_mode_); }
Byte Material::restitutionMode() const { return ReadLocked(restitution_mode_); }

namespace {
// The line comes from the caller so that a report points at the setter concerned, not at this
// shared helper.
void SetValue(Flt &field, Flt value, CChar8 *message, Int line) {
  if (!CheckFinite(&value, 1, message, __FILE__, line)) return;
  SyncLocker lock(Lock());
  field = NotNegative(value);
}
void SetMode(Byte &field, Byte mode, CChar8 *message, Int line) {
  if (mode > COMBINE_MAX) {
    ReportError(ERROR_INVALID_PARAMETER, message, __FILE__, line);
    return;
  }
  SyncLocker lock(Lock());
  field = mode;
}
}  // namespace

void Material::frictionStatic(Flt f) { SetValue(friction_static_, f, "Material::setStaticFriction: value is not finite", __LINE__); }
void Material::frictionDynamic(Flt f) { SetValue(friction_dynamic_, f, "Material::setDynamicFriction: value is not finite", __LINE__); }
void Material::restitution(Flt r) { SetValue(restitution_, r, "Material::setRestitution: value is not finite", __LINE__); }
void Material::frictionMode(Byte mode) { SetMode(friction_mode_, mode, "Material::setFrictionCombineMode: invalid mode", __LINE__); }
void Material::restitutionMode(Byte mode) { SetMode(restitution_mode_, mode, "Material::setRestitutionCombineMode: invalid mode", __LINE__); }

// Only dynamic friction takes part: 0.5 with multiply against 0.4 with minimum gives 0.2.
Flt Material::CombinedFriction(const Material &a, const Material &b) {
  return Combine(a.friction_dynamic_, a.friction_mode_, b.friction_dynamic_, b.friction_mode_);
}
Flt Material::CombinedRestitution(const Material &a, const Material &b) {
  return Combine(a.restitution_, a.restitution_mode_, b.restitution_, b.restitution_mode_);
}
}  // namespace XN::Backend
