#pragma once
// Backend::DistanceRow: a Bullet constraint of our own holding the distance between a point of
// each body within [min, max] with one row along the line between them. The row keeps the
// distance from passing the range's nearer end within a step and pushes back past it (min ==
// max: a rod); with a spring there is a row only past the range, applying the spring's force
// (stiffness x the distance past the range, plus damping x the separating speed) as its impulse
// for the step. The backend's own units only, under the backend lock.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace XN::Backend {
class DistanceRow : public btTypedConstraint {
 public:
  // Pivots in each body's space.
  DistanceRow(btRigidBody &a, btRigidBody &b, const btVector3 &pivot_a, const btVector3 &pivot_b);

  btVector3 pivot_a, pivot_b;
  btScalar min = 0, max = 0;
  bool spring = false;
  btScalar stiffness = 0, damping = 0;

  void getInfo1(btConstraintInfo1 *info) override;
  void getInfo2(btConstraintInfo2 *info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  // The pivots' offsets from the centres of mass in world space, the unit line from a's pivot
  // to b's, the distance and how far it lies past the range (0 inside it).
  struct Measure {
    btVector3 ra, rb, n;
    btScalar length, excess;
  };
  Measure measure() const;
};
}  // namespace XN::Backend
