#include "physics/ActorMass.h"

#include "math/Constants.h"
#include "math/MathConstants.h"

namespace XN {
namespace {
// A body whose principal moments m lie along the unit rows of axes, centred at pos.
MassProps Principal(Dbl mass, const VecD &m, const Matrix3 &axes, const Vec &pos) {
  MassProps p;
  p.mass = mass;
  p.center = pos;
  const Vec *a[3] = {&axes.x, &axes.y, &axes.z};
  const Dbl moments[3] = {m.x, m.y, m.z};
  for (int k = 0; k < 3; k++) {
    const Dbl v[3] = {a[k]->x, a[k]->y, a[k]->z};
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) p.inertia[r][c] += moments[k] * v[r] * v[c];
  }
  return p;
}

// Adds the parallel-axis term of mass m at offset d.
void AddOffset(Dbl (&t)[3][3], Dbl m, const VecD &d) {
  const Dbl v[3] = {d.x, d.y, d.z};
  Dbl len2 = d.x * d.x + d.y * d.y + d.z * d.z;
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) t[r][c] += m * ((r == c ? len2 : 0) - v[r] * v[c]);
}
}  // namespace

MassProps &MassProps::operator+=(const MassProps &b) {
  Dbl total = mass + b.mass;
  if (!(total > 0)) return *this;
  VecD c = (center * mass + b.center * b.mass) / total;
  Dbl t[3][3];
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) t[r][k] = inertia[r][k] + b.inertia[r][k];
  AddOffset(t, mass, center - c);
  AddOffset(t, b.mass, b.center - c);
  mass = total;
  center = c;
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) inertia[r][k] = t[r][k];
  return *this;
}

MassProps BallMass(Flt r, Flt density, const Vec &pos) {
  Dbl m = 4.0 / 3 * PID * Dbl(r) * r * r * density, i = 0.4 * m * r * r;
  return Principal(m, VecD(i, i, i), Matrix3Identity, pos);
}

MassProps BoxMass(const Vec &half, Flt density, const Matrix &frame) {
  Dbl x = half.x, y = half.y, z = half.z, m = 8 * x * y * z * density;
  return Principal(m, VecD(m / 3 * (y * y + z * z), m / 3 * (x * x + z * z), m / 3 * (x * x + y * y)), frame, frame.pos);
}

MassProps CapsuleMass(Flt r, Flt half_height, Flt density, const Matrix &frame) {
  Dbl rr = Dbl(r) * r, hh = half_height;
  Dbl cylinder = PID * rr * 2 * hh * density, caps = 4.0 / 3 * PID * rr * r * density;
  Dbl along = cylinder * rr / 2 + caps * 0.4 * rr;
  // Each cap: 83/320 m r^2 about its own centre, which lies 3r/8 beyond the segment's end.
  Dbl cap_offset = hh + 3.0 / 8 * r;
  Dbl across = cylinder * (rr / 4 + hh * hh / 3) + caps * (83.0 / 320 * rr + cap_offset * cap_offset);
  return Principal(cylinder + caps, VecD(along, across, across), frame, frame.pos);
}

MassProps HullMass(const Vec *points, const VecI *triangles, Int triangle_count, const Vec &scale, Flt density) {
  // Signed tetrahedra from the origin: volume, first moment and second moment (covariance).
  Dbl volume = 0, cov[3][3] = {};
  VecD first(0, 0, 0);
  const VecD s = scale;
  for (Int i = 0; i < triangle_count; i++) {
    const VecI &t = triangles[i];
    const VecD a = VecD(points[t.x]) * s, b = VecD(points[t.y]) * s, c = VecD(points[t.z]) * s;
    Dbl det = Dot(a, Cross(b, c));
    volume += det / 6;
    first += (a + b + c) * (det / 24);
    const Dbl pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z};
    for (int r = 0; r < 3; r++)
      for (int k = 0; k < 3; k++)
        cov[r][k] += det / 120 * (2 * (pa[r] * pa[k] + pb[r] * pb[k] + pc[r] * pc[k]) + pa[r] * (pb[k] + pc[k]) + pb[r] * (pa[k] + pc[k]) + pc[r] * (pa[k] + pb[k]));
  }
  MassProps p;
  if (volume == 0) return p;
  // A mirroring scale turns every tetrahedron's sign: the sums flip together.
  Dbl sign = volume < 0 ? -1 : 1;
  p.mass = volume * sign * density;
  p.center = first / volume;
  // Second moments about the centre, then the tensor trace(C) - C.
  Dbl c[3][3];
  const Dbl m[3] = {p.center.x, p.center.y, p.center.z};
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) c[r][k] = (cov[r][k] * sign * density) - p.mass * m[r] * m[k];
  Dbl trace = c[0][0] + c[1][1] + c[2][2];
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) p.inertia[r][k] = (r == k ? trace : 0) - c[r][k];
  return p;
}
}  // namespace XN
