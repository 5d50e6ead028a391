#pragma once
// Backend::SoftCloth: one piece of cloth in a scene, a Bullet soft body whose nodes are the
// cloth's particles and whose links come from a ClothFabric (stretch links with stiffness 1,
// bending links with the bending stiffness). A particle is a position and an inverse mass; an
// inverse mass of 0 pins the particle where it is put.
//
// Collision: the cloth meets only its own helpers, kinematic bodies it owns: up to
// SoftClothBallsMax balls (spheres) and capsules between two of them (the hull of the two
// balls). It meets no actor of the scene, nor another cloth; queries never see it or its
// helpers. After each step a free particle left inside a ball or capsule is put back on its
// surface, so none stays inside.
//
// Settings: the solver frequency gives the position iterations of each step (frequency x the
// step's length, at least 1); the acceleration is added to every free particle's velocity at
// each step (acceleration x the step's length); sleeping stops the cloth's simulation until it
// is woken. The coefficients are the soft body's damping, drag, lift and pose-matching terms.
//
// Ownership: Create makes it in the scene, release frees it with its helpers (the scene's
// release frees what is left). The fabric stays the caller's and must outlive the cloth.
// Threads: every call takes the backend lock.
#include <array>
#include <vector>

#include "physics/backend/BackendTypes.h"

class btSoftBody;
class btRigidBody;
class btCollisionObject;

namespace XN::Backend {
class ClothFabric;
class Scene;

constexpr Int SoftClothBallsMax = 32;

struct ClothParticle {
  Vec pos;
  Flt inv_mass;
};
static_assert(sizeof(ClothParticle) == 16);

// The soft body's terms a setter reaches.
enum SOFT_CLOTH_TERM : Int { SOFT_DAMPING, SOFT_DRAG, SOFT_LIFT, SOFT_POSE, SOFT_TERMS };

class SoftCloth {
 public:
  // Null (reported, code 4) when count is not the fabric's particle count or a particle is not
  // finite.
  static SoftCloth *Create(Scene &scene, const ClothFabric &fabric, const ClothParticle *particles, Int count);
  void release();

  Int particles() const;
  // Copies every particle (count of them) into dest.
  void read(ClothParticle *dest) const;
  // Moves every particle to the given positions and inverse masses, keeping velocities;
  // non-finite values are reported and the call ignored.
  void write(const ClothParticle *src);
  // World bounds of the particles.
  void bounds(Vec &min, Vec &max) const;

  // balls: count spheres (first SoftClothBallsMax kept); pairs: count pairs of ball indices, two
  // values each (first SoftClothBallsMax kept; a pair naming a missing ball is skipped). The
  // helpers are made again from both.
  void balls(const Vec *centres, const Flt *radii, Int count);
  void capsules(const UInt *pairs, Int count);
  Int helpers() const;  // the helper bodies in the scene

  void sleep(Bool on);
  Bool sleeping() const;
  void frequency(Flt hz) { frequency_ = hz; }
  Flt frequency() const { return frequency_; }
  void acceleration(const Vec &a) { acceleration_ = a; }
  const Vec &acceleration() const { return acceleration_; }
  void bendingStiffness(Flt stiffness);  // clamped to [0, 1]
  Flt bendingStiffness() const;
  void term(SOFT_CLOTH_TERM term, Flt value);
  Flt term(SOFT_CLOTH_TERM term) const;
  // The position iterations a step of dt seconds runs.
  Int iterations(Flt dt) const;

  // The cloth of a Bullet object (its soft body or a helper), else null.
  static SoftCloth *Of(const btCollisionObject *object);
  // Before and after each step of dt seconds (the scene's own calls).
  void beforeStep(Flt dt);
  void afterStep();

 private:
  friend class Scene;
  SoftCloth() = default;
  ~SoftCloth();
  void removeHelpers();
  void makeHelpers();

  Scene *scene_ = nullptr;
  btSoftBody *body_ = nullptr;
  std::vector<btRigidBody *> helpers_;
  std::vector<Vec> centres_;
  std::vector<Flt> radii_;
  std::vector<std::array<UInt, 2>> pairs_;
  Flt frequency_ = 0;
  Vec acceleration_{0, 0, 0};
};
}  // namespace XN::Backend
