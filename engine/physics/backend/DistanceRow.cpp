#include "physics/backend/DistanceRow.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace XN::Backend {
namespace {
// The target speed of a spring row: beyond any speed a step reaches, so the row always takes
// the whole impulse its bounds allow.
constexpr btScalar SpringPush = 1e6f;
}  // namespace

// CONTACT_CONSTRAINT_TYPE: a type Bullet's debug drawing skips (it draws only its own kinds).
DistanceRow::DistanceRow(btRigidBody &a, btRigidBody &b, const btVector3 &pa, const btVector3 &pb)
    : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), pivot_a(pa), pivot_b(pb) {}

DistanceRow::Measure DistanceRow::measure() const {
  const btTransform &ta = m_rbA.getCenterOfMassTransform(), &tb = m_rbB.getCenterOfMassTransform();
  Measure m;
  m.ra = ta.getBasis() * pivot_a;
  m.rb = tb.getBasis() * pivot_b;
  btVector3 d = (tb.getOrigin() + m.rb) - (ta.getOrigin() + m.ra);
  m.length = d.length();
  // Coincident pivots have no line: push apart along y.
  m.n = m.length > SIMD_EPSILON ? d / m.length : btVector3(0, 1, 0);
  m.excess = m.length > max ? m.length - max : m.length < min ? m.length - min : 0;
  return m;
}

void DistanceRow::getInfo1(btConstraintInfo1 *info) {
  info->m_numConstraintRows = !spring || measure().excess != 0 ? 1 : 0;
  info->nub = 0;
}

void DistanceRow::getInfo2(btConstraintInfo2 *info) {
  Measure m = measure();
  btVector3 ja = m.ra.cross(m.n), jb = m.rb.cross(m.n);
  for (int i = 0; i < 3; i++) {
    info->m_J1linearAxis[i] = -m.n[i];
    info->m_J1angularAxis[i] = -ja[i];
    if (info->m_J2linearAxis) info->m_J2linearAxis[i] = m.n[i];
    info->m_J2angularAxis[i] = jb[i];
  }
  // A positive impulse pushes the pivots apart.
  if (spring) {
    btScalar speed = m.n.dot(m_rbB.getVelocityInLocalPoint(m.rb) - m_rbA.getVelocityInLocalPoint(m.ra));
    btScalar impulse = (-stiffness * m.excess - damping * speed) / info->fps;
    info->m_constraintError[0] = impulse > 0 ? SpringPush : -SpringPush;
    info->m_lowerLimit[0] = impulse > 0 ? 0 : impulse;
    info->m_upperLimit[0] = impulse > 0 ? impulse : 0;
    return;
  }
  if (min == max) {  // a rod: both ways
    info->m_constraintError[0] = -info->fps * info->erp * m.excess;
    return;
  }
  // The nearer end of the range. Inside it the row lets the pivots move up to that end within
  // the step and no further (so a fast body does not overshoot); past it, it pulls back.
  bool upper = m.length * 2 > min + max;
  btScalar gap = (upper ? max : min) - m.length;
  bool inside = upper ? gap > 0 : gap < 0;
  info->m_constraintError[0] = info->fps * (inside ? gap : info->erp * gap);
  info->m_lowerLimit[0] = upper ? -SIMD_INFINITY : 0;
  info->m_upperLimit[0] = upper ? 0 : SIMD_INFINITY;
}
}  // namespace XN::Backend
