#pragma once
// Backend::Material: the surface record a shape points to: restitution, static and dynamic
// friction and how each combines with the other surface's. Bullet simulates one friction: the
// dynamic one; the static friction is stored and reported. When two surfaces touch, the higher
// of their two combine modes wins (average < minimum < multiply < maximum, the order of the
// values below) and combines the two values.
//
// Ownership: made by Create, freed by release; the caller keeps it alive while shapes use it.
// Threads: every call takes the backend lock.
#include "base/Types.h"

namespace XN::Backend {
enum COMBINE_MODE : Byte { COMBINE_AVERAGE = 0, COMBINE_MIN = 1, COMBINE_MULTIPLY = 2, COMBINE_MAX = 3 };

// Combines a and b under the higher of the two modes.
Flt Combine(Flt a, Byte mode_a, Flt b, Byte mode_b);

class Material {
 public:
  // A material with the three values (negative values are stored as 0) and average combining;
  // non-finite values are reported (code 4) and the material is not made (null).
  static Material *Create(Flt friction_static, Flt friction_dynamic, Flt restitution);
  void release();

  Flt frictionStatic() const;
  Flt frictionDynamic() const;
  Flt restitution() const;
  Byte frictionMode() const;
  Byte restitutionMode() const;
  // Non-finite values are reported (code 4) and ignored.
  void frictionStatic(Flt f);
  void frictionDynamic(Flt f);
  void restitution(Flt r);
  // Modes above COMBINE_MAX are reported (code 4) and ignored.
  void frictionMode(Byte mode);
  void restitutionMode(Byte mode);

  Ptr userData = nullptr;  // the owner's record, for its own use

  // Combined values of two surfaces (unlocked: the scene calls them while it steps).
  static Flt CombinedFriction(const Material &a, const Material &b);
  static Flt CombinedRestitution(const Material &a, const Material &b);

 private:
  Material() = default;
  Flt friction_static_ = 0, friction_dynamic_ = 0, restitution_ = 0;
  Byte friction_mode_ = COMBINE_AVERAGE, restitution_mode_ = COMBINE_AVERAGE;
};
}  // namespace XN::Backend
