#pragma once
// PhysicsMaterial: the surface and body settings actors take: bounciness (0..1), static and
// dynamic friction, how each combines with the other surface (0 average, 1 multiply, 2 minimum,
// 3 maximum), density, linear and angular damping. Each material owns one backend material
// while physics exists and keeps it in step with every change of the three surface values.
// Stored in "PHMT" files and shared through the "Physics Material" cache (PhysMtrls).
//
// A new material holds -1 in its six values, so the first assignment of any value reaches the
// backend; reset makes the backend material (while physics exists) and sets the defaults.
// Anisotropic friction is accepted and ignored.
//
// Ownership: the backend material is the object's; del releases it (Physics.mtrl_default's is
// released by Physics.del only). Threads: make and release under the physics lock (taken
// here); the setters call the backend directly.
#include "base/Types.h"
#include "cache/Cache.h"
#include "math/Vec.h"

namespace XN {
class File;
class Str;
namespace Backend {
class Material;
}

class PhysicsMaterial {
 public:
  PhysicsMaterial() = default;
  ~PhysicsMaterial() { del(); }
  PhysicsMaterial(const PhysicsMaterial &) = delete;
  PhysicsMaterial &operator=(const PhysicsMaterial &) = delete;

  PhysicsMaterial &reset();
  PhysicsMaterial &bounciness(Flt b);       // clamped to 0..1
  PhysicsMaterial &frictionStatic(Flt f);   // negative values become 0
  PhysicsMaterial &frictionDynamic(Flt f);
  PhysicsMaterial &density(Flt d);
  PhysicsMaterial &damping(Flt d);
  PhysicsMaterial &adamping(Flt d);
  // Codes 0..3 go to the backend material at once; other codes, or no backend material: nothing.
  PhysicsMaterial &bouncinessMode(Int mode);
  PhysicsMaterial &frictionMode(Int mode);
  Flt bounciness() const { return bounciness_; }
  Flt frictionStatic() const { return friction_static_; }
  Flt frictionDynamic() const { return friction_dynamic_; }
  Flt density() const { return density_; }
  Flt damping() const { return damping_; }
  Flt adamping() const { return adamping_; }
  Int bouncinessMode() const;  // read from the backend material, 0 without one
  Int frictionMode() const;

  // Anisotropic friction: accepted and ignored.
  PhysicsMaterial &anisotropic(Bool on) { (void)on; return *this; }
  PhysicsMaterial &anisotropicFriction(Flt friction_static, Flt friction_dynamic, const Vec &dir) {
    (void)friction_static, (void)friction_dynamic, (void)dir;
    return *this;
  }
  Bool anisotropic() const { return false; }
  Flt anisotropicStatic() const { return 0; }
  Flt anisotropicDynamic() const { return 0; }
  Vec anisotropicDir() const { return Vec(0, 1, 0); }

  // Releases the backend material (not Physics.mtrl_default's).
  void del();
  // Releases the backend material whoever owns it (Physics.del for its built-in materials).
  void releaseBackend();

  // "PHMT" files. Loading resets first; any failure (wrong magic, version other than 0, short
  // file, values that are not finite) resets again and answers false.
  Bool load(File &f);
  Bool load(const Str &path);
  Bool save(File &f) const;
  // Writes a sibling "@new" file and renames it over path only when all went well.
  Bool save(const Str &path) const;

  Backend::Material *backend() const { return backend_; }

 private:
  void passValue(Flt &field, Flt value, void (*pass)(Backend::Material &, Flt));
  Bool loadFields(File &f);

  Flt bounciness_ = -1, friction_static_ = -1, friction_dynamic_ = -1, density_ = -1, damping_ = -1, adamping_ = -1;
  Backend::Material *backend_ = nullptr;
};

extern Cache<PhysicsMaterial> PhysMtrls;  // the "Physics Material" cache
}  // namespace XN
