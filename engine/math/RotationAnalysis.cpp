#include "math/RotationAnalysis.h"

#include <cmath>

#include "math/Angles.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
template <typename M3> using RealOf = typename FrameTypes<M3>::Real;
template <typename M3> using RowOf = typename FrameTypes<M3>::Row;
template <typename M3> using Row2Of = typename FrameTypes<M3>::Row2;

// The limits of the analysis in each precision. A skew part not longer than skew means no turn
// or a half turn, told apart by x.x against unturned; a half turn's diagonal terms below
// diagonal give the fixed axes of length 1 made of half_root; the half turn's angle is the pi of
// Flt in both.
template <typename Real> struct AnalysisLimits;
template <> struct AnalysisLimits<Flt> {
  static constexpr Flt skew = EPS, unturned = 1 - EPS, diagonal = EPS, half_root = 0.70710677f, half_turn = PI;
};
template <> struct AnalysisLimits<Dbl> {
  static constexpr Dbl skew = EPSD, unturned = 1 - EPSD, diagonal = EPS, half_root = 0.7071067811865475, half_turn = PI;
};

template <typename M3> M3 Analysed(const M3 &m, Bool normalized) {
  M3 copy = m;
  if (!normalized) copy.normalize();
  return copy;
}

// The axis of a half turn from the symmetric part of the matrix.
template <typename M3> RowOf<M3> HalfTurnAxis(const M3 &m) {
  using Row = RowOf<M3>;
  using Limits = AnalysisLimits<RealOf<M3>>;
  constexpr auto h = Limits::half_root;
  auto xx = (m.x.x + 1) / 2, yy = (m.y.y + 1) / 2, zz = (m.z.z + 1) / 2;
  auto xy = (m.y.x + m.x.y) / 4, xz = (m.x.z + m.z.x) / 4, yz = (m.z.y + m.y.z) / 4;
  if (xx > yy && xx > zz) {
    if (xx < Limits::diagonal) return Row(0, h, h);
    auto x = SqrtS(xx);
    return Row(x, xy / x, xz / x);
  }
  if (yy > zz) {
    if (yy < Limits::diagonal) return Row(h, 0, h);
    auto y = SqrtS(yy);
    return Row(xy / y, y, yz / y);
  }
  if (zz < Limits::diagonal) return Row(h, h, 0);
  auto z = SqrtS(zz);
  return Row(xz / z, yz / z, z);
}

// The angle of the rotation m, and its axis when asked for.
template <typename M3> RealOf<M3> AxisAngle(const M3 &m, RowOf<M3> *axis) {
  using Row = RowOf<M3>;
  using Limits = AnalysisLimits<RealOf<M3>>;
  Row skew(m.y.z - m.z.y, m.z.x - m.x.z, m.x.y - m.y.x);
  if (skew.normalize() > Limits::skew) {
    if (axis) *axis = skew;
    return Acos((m.x.x + m.y.y + m.z.z - 1) * RealOf<M3>(0.5));
  }
  if (m.x.x >= Limits::unturned) {
    if (axis) *axis = Row(1, 0, 0);
    return 0;
  }
  if (axis) *axis = HalfTurnAxis(m);
  return Limits::half_turn;
}
}  // namespace

template <typename M3> typename Frame3Analysis<M3>::Real Frame3Analysis<M3>::angle(Bool normalized) const {
  return AxisAngle<M3>(Analysed(self(), normalized), nullptr);
}
template <typename M3> typename Frame3Analysis<M3>::Row Frame3Analysis<M3>::axis(Bool normalized) const {
  Row a;
  AxisAngle<M3>(Analysed(self(), normalized), &a);
  return a;
}
template <typename M3> typename Frame3Analysis<M3>::Real Frame3Analysis<M3>::axisAngle(Row &axis, Bool normalized) const {
  return AxisAngle<M3>(Analysed(self(), normalized), &axis);
}

template <typename M3> typename Frame3Analysis<M3>::Row Frame3Analysis<M3>::angles() const {
  using Row2 = Row2Of<M3>;
  M3 m = self();
  Real y = Angle(Row2(m.z.z, m.z.x));
  m.rotateY(-y);
  Real x = -Angle(Row2(m.z.z, m.z.y));
  if (x != 0) m.rotateX(-x);
  return Row(x, y, Angle(Row2(m.x.x, m.x.y)));
}

Matrix3 &Matrix3::identity(Flt blend) {
  if (!(blend > 0)) return *this;
  if (blend >= 1) return identity();
  Flt keep = 1 - blend;
  // A scale s >= 1 fades as s - 1, a smaller one as 1 - 1/s, so that growing and shrinking by
  // the same factor fade alike.
  auto fade = [keep](Flt s) {
    Flt e = (s >= 1 ? s - 1 : 1 - 1 / s) * keep;
    return e >= 0 ? e + 1 : 1 / (1 - e);
  };
  Vec turn_axis, lengths = getScale();
  Flt turn = axisAngle(turn_axis, false);
  setRotate(turn_axis, turn * keep);
  x *= fade(lengths.x);
  y *= fade(lengths.y);
  z *= fade(lengths.z);
  return *this;
}

Matrix &Matrix::identity(Flt blend) {
  if (!(blend > 0)) return *this;
  if (blend >= 1) return identity();
  pos *= 1 - blend;
  Matrix3::identity(blend);
  return *this;
}

void GetVel(Vec &vel, Vec &ang_vel, const Matrix &from, const Matrix &to, Flt dt) {
  Vec linear = to.pos - from.pos;
  Vec turn_axis = CrossN(from.z, to.z);
  Flt turn = Acos(Dot(from.z, to.z));
  Vec angular = turn_axis * turn;
  // Parallel z axes have no turn axis (CrossN gives zero): turning "about" it would only scale
  // up by the cosine and leave a false roll, so up is turned only about a real axis.
  Vec up = from.y;
  if (std::fabs(turn) > EPS && turn_axis != Vec(0, 0, 0)) up *= Matrix3().setRotate(turn_axis, turn);
  angular += CrossN(up, to.y) * Acos(Dot(up, to.y));
  if (dt > EPS) {
    Flt per_second = 1 / dt;
    linear *= per_second;
    angular *= per_second;
  }
  vel = linear;
  ang_vel = angular;
}

template struct Frame3Analysis<Matrix3>;
template struct Frame3Analysis<MatrixD3>;
}  // namespace XN
