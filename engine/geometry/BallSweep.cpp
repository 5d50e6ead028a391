/*
 * Finds when a moving point or ball first touches a ball, point or segment, as a fraction of the
 * move with the surface normal there. The cases come down to a point moving against a ball: a
 * moving ball hands its radius to the target. A segment is first tried as a line seen end-on, then
 * by one of its ends. The templates hold the work once, and the public overloads pick single or
 * double precision.
 */
#include "geometry/BallSweep.h"

#include "geometry/CircleSweep.h"
#include "geometry/PlanePoint.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"
#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// Maps a vector type to the ball, circle and matrix types of the same precision; a further
// precision would need its own specialisation.
template <typename V> struct BallSweepTypes;
template <> struct BallSweepTypes<Vec> {
  using BallT = Ball;
  using CircleT = Circle;
  using Vec2T = Vec2;
  using Frame = Matrix;
  using Frame3 = Matrix3;
};
template <> struct BallSweepTypes<VecD> {
  using BallT = BallD;
  using CircleT = CircleD;
  using Vec2T = VecD2;
  using Frame = MatrixD;
  using Frame3 = MatrixD3;
};
template <typename V> using BallOf = typename BallSweepTypes<V>::BallT;
// How far behind the start a contact may lie and still count, so that rounding does not lose a
// ball already touching.
template <typename V> constexpr VecComp<V> BallSweepTolerance = VecComp<V>(2e-4f);

template <typename V> Bool SweepPointBall(const V &point, const V &move, const BallOf<V> &ball, VecComp<V> *hit_frac, V *hit_normal) {
  using T = VecComp<V>;
  V dir = move;
  T len = dir.normalize();
  // Without a move there is no direction, and a zero radius would be divided by below; both count
  // as a miss.
  if (len == 0 || ball.r == 0) return false;
  V across = PointOnPlane(point, ball.pos, dir);  // the path's point level with the centre
  T k = Dist(across, ball.pos) / ball.r;
  if (!(k <= 1)) return false;  // the path passes beside the ball
  // Steps back from across to where the path enters. From the origin along x by 10, against radius
  // 5 at (8, 3, 0), k is 0.6, contact (4, 0, 0) and the fraction 0.4.
  V contact = across - dir * (ball.r * SqrtS(1 - k * k));
  T t = DistPointPlane(contact, point, dir);  // the distance travelled until contact
  // A start inside the ball has its entry point behind it, so beyond the tolerance it is no hit.
  if (t < -BallSweepTolerance<V> || t > len) return false;
  if (hit_frac) *hit_frac = t > 0 ? t / len : 0;
  if (hit_normal) *hit_normal = (contact - ball.pos) * (1 / ball.r);
  return true;
}

template <typename V> Bool SweepBallPoint(const BallOf<V> &ball, const V &move, const V &point, VecComp<V> *hit_frac, V *hit_normal) {
  // The roles swap: the centre travels against a ball of the same radius around the fixed point,
  // so the normal points from that point to the moving centre.
  return SweepPointBall<V>(ball.pos, move, BallOf<V>{ball.r, point}, hit_frac, hit_normal);
}

template <typename V> Bool SweepBallEdge(const BallOf<V> &ball, const V &move, const V (&p)[2], VecComp<V> *hit_frac, V *hit_normal) {
  using Types = BallSweepTypes<V>;
  using T = VecComp<V>;
  V e = p[1] - p[0];
  const V *end = &p[0];
  // A segment of zero length has no direction and is handled as its first point.
  if (e.normalize() != 0) {
    // Across the segment's line the ball is a circle moving against the line's point.
    typename Types::Frame frame;
    // With p[0] as the origin, the segment's line is the point (0, 0) in the plane across it.
    frame.setPosDir(p[0], e);
    const typename Types::Frame3 &axes = frame;
    T frac;
    typename Types::Vec2T normal;
    typename Types::CircleT section{ball.r, frame.convert(ball.pos, true)};
    if (Sweep(section, axes.convert(move, true), typename Types::Vec2T(0, 0), &frac, &normal)) {
      // The fraction found in the plane holds for the whole move, as travel along the line does
      // not change the distance to it. The centre's place at contact then shows whether it is
      // level with the segment or past an end.
      V centre = ball.pos + move * frac;
      if (DistPointPlane(centre, p[0], e) < 0) {
        end = &p[0];
      } else if (DistPointPlane(centre, p[1], e) > 0) {
        end = &p[1];
      } else {
        if (hit_frac) *hit_frac = frac;
        if (hit_normal) *hit_normal = axes.convert(normal);
        return true;
      }
    } else {
      // An end can still be met, for example when the ball travels straight along the segment. The
      // end nearer the starting centre is tried, p[0] on a tie.
      end = &p[Dist2(p[1], ball.pos) < Dist2(p[0], ball.pos)];
    }
  }
  return SweepBallPoint<V>(ball, move, *end, hit_frac, hit_normal);
}
}  // namespace

Bool Sweep(const Vec &point, const Vec &move, const Ball &ball, Flt *hit_frac, Vec *hit_normal) {
  return SweepPointBall<Vec>(point, move, ball, hit_frac, hit_normal);
}
Bool Sweep(const VecD &point, const VecD &move, const BallD &ball, Dbl *hit_frac, VecD *hit_normal) {
  return SweepPointBall<VecD>(point, move, ball, hit_frac, hit_normal);
}
Bool Sweep(const Ball &ball, const Vec &move, const Vec &point, Flt *hit_frac, Vec *hit_normal) {
  return SweepBallPoint<Vec>(ball, move, point, hit_frac, hit_normal);
}
Bool Sweep(const BallD &ball, const VecD &move, const VecD &point, Dbl *hit_frac, VecD *hit_normal) {
  return SweepBallPoint<VecD>(ball, move, point, hit_frac, hit_normal);
}
Bool Sweep(const Ball &a, const Vec &move, const Ball &b, Flt *hit_frac, Vec *hit_normal) {
  // Radii 1 and 2 become a point against radius 3; the normal points from b towards a.
  return SweepPointBall<Vec>(a.pos, move, Ball{a.r + b.r, b.pos}, hit_frac, hit_normal);
}
Bool Sweep(const BallD &a, const VecD &move, const BallD &b, Dbl *hit_frac, VecD *hit_normal) {
  return SweepPointBall<VecD>(a.pos, move, BallD{a.r + b.r, b.pos}, hit_frac, hit_normal);
}
Bool Sweep(const Ball &ball, const Vec &move, const Edge &edge, Flt *hit_frac, Vec *hit_normal) {
  return SweepBallEdge<Vec>(ball, move, edge.p, hit_frac, hit_normal);
}
Bool Sweep(const BallD &ball, const VecD &move, const EdgeD &edge, Dbl *hit_frac, VecD *hit_normal) {
  return SweepBallEdge<VecD>(ball, move, edge.p, hit_frac, hit_normal);
}
}  // namespace XN
