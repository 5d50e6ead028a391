// Random points of circles, tubes, toruses, cones and pyramids: inside them or on their outlines
// and surfaces. Each draw is its own statement, so the order of the draws is fixed.
#include <algorithm>

#include "geometry/Circle.h"
#include "geometry/Cone.h"
#include "geometry/Pyramid.h"
#include "geometry/Torus.h"
#include "geometry/Tri.h"
#include "geometry/Tube.h"
#include "math/Matrix.h"
#include "math/Random.h"
#include "math/ScalarMath.h"
#include "math/VecCompare.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// (value - from) / (to - from) clamped to [0, 1].
Flt InvLerpSat(Flt from, Flt to, Flt value) {
  Flt t = (value - from) / (to - from);
  return t >= 1 ? 1 : t <= 0 ? 0 : t;
}

// The height fraction of a cone point, uniform over the volume (or, with the square root, over
// the side's area): a cone whose narrow end is cut at radius m is the tip-completed cone of
// height H with its first a of height left out, so the fraction is drawn over [a, H] and mapped
// back onto [0, 1], flipped when the wide end is the low one.
Flt ConeHeightFraction(Random &random, const Cone &cone, Bool volume) {
  if (cone.h <= 0) return 0;
  if (Equal(cone.r_low, cone.r_high)) return random.flt();
  Flt m = std::min(cone.r_low, cone.r_high), n = std::max(cone.r_low, cone.r_high), s;
  if (m <= EPS) {
    s = volume ? Cbrt(random.flt()) : SqrtS(random.flt());
  } else {
    Flt a = m * cone.h / (n - m), whole = cone.h + a, k = a / whole;
    Flt k_power = volume ? k * k * k : k * k;
    Flt d = random.flt() * (1 - k_power) + k_power;
    s = volume ? Cbrt(d) : SqrtS(d);
    s = InvLerpSat(a, whole, s * whole);
  }
  return cone.r_low > cone.r_high ? 1 - s : s;
}

// The cone's point at height fraction l, distance rho from its axis and angle b, in the frame
// of Matrix3::setUp(up).
Vec ConePoint(const Cone &cone, const Matrix3 &frame, Flt l, Flt rho, Flt b) {
  Flt sin_b, cos_b;
  SinCos(sin_b, cos_b, b);
  return cone.pos + frame.y * (cone.h * l) + frame.x * (rho * cos_b) + frame.z * (rho * sin_b);
}

// A point of the cone's low (l = 0) or high (l = 1) disc of radius r: the angle, then the
// distance.
Vec ConeDiscPoint(Random &random, const Cone &cone, const Matrix3 &frame, Flt r, Flt l) {
  Flt b = random.flt() * PI2;
  Flt rho = SqrtS(random.flt()) * r;
  return ConePoint(cone, frame, l, rho, b);
}
}  // namespace

Vec2 Random::point(const Circle &circle, Bool inside) {
  Flt b = flt() * PI2;
  Flt rho = inside ? SqrtS(flt()) * circle.r : circle.r;
  Flt sin_b, cos_b;
  SinCos(sin_b, cos_b, b);
  return circle.pos + Vec2(cos_b, sin_b) * rho;
}

Vec Random::point(const Tube &tube, Bool inside) {
  Vec p = PerpN(tube.up), q = Cross(tube.up, p);
  Flt b = flt() * PI2;
  Flt rho = inside ? SqrtS(flt()) * tube.r : tube.r;
  Flt e = flt() - 0.5f;
  Flt sin_b, cos_b;
  SinCos(sin_b, cos_b, b);
  return tube.pos + q * (rho * cos_b) + p * (rho * sin_b) + tube.up * (tube.h * e);
}

Vec Random::point(const Torus &torus, Bool inside) {
  Flt theta = flt() * PI2;
  Flt rho = inside ? SqrtS(flt()) * torus.r : torus.r;
  Flt phi = flt() * PI2;
  Matrix m;
  m.setPosUp(torus.pos, torus.up);
  if (phi) {
    Vec axis = m.y;
    axis.normalize();
    static_cast<Matrix3 &>(m).rotate(axis, phi);  // the orientation only
  }
  Flt sin_t, cos_t;
  SinCos(sin_t, cos_t, theta);
  return Vec(torus.R + rho * cos_t, rho * sin_t, 0) * m;
}

Vec Random::point(const Cone &cone, Bool inside) {
  Matrix3 frame;
  frame.setUp(cone.up);
  auto radius = [&](Flt l) { return cone.r_low + (cone.r_high - cone.r_low) * l; };
  if (inside) {
    Flt l = ConeHeightFraction(*this, cone, true);
    Flt b = flt() * PI2;
    Flt rho = SqrtS(flt()) * radius(l);
    return ConePoint(cone, frame, l, rho, b);
  }
  Flt low_disc = Flt(PID * cone.r_low * cone.r_low), high_disc = Flt(PID * cone.r_high * cone.r_high);
  Flt t = flt() * cone.area();
  if (t <= low_disc) return ConeDiscPoint(*this, cone, frame, cone.r_low, 0);
  if (high_disc >= t - low_disc) return ConeDiscPoint(*this, cone, frame, cone.r_high, 1);
  Flt l = ConeHeightFraction(*this, cone, false);
  Flt b = flt() * PI2;
  return ConePoint(cone, frame, l, radius(l), b);
}

Vec Random::point(const Pyramid &pyramid, Bool inside) {
  Vec x = Cross(pyramid.perp, pyramid.dir);
  if (inside) {
    Flt d = Cbrt(flt()) * pyramid.h;
    Flt v = 2 * flt() - 1;
    Flt w = 2 * flt() - 1;
    return pyramid.pos + pyramid.dir * d + pyramid.perp * (v * pyramid.scale * d) + x * (w * pyramid.scale * d);
  }
  Flt side = 2 * pyramid.scale * pyramid.h, base = side * side;
  Flt t = flt() * pyramid.area();
  Vec centre = pyramid.pos + pyramid.dir * pyramid.h;
  Flt e = pyramid.scale * pyramid.h;
  if (t >= base) {
    // One of the four sides by a raw draw, then its interior point.
    const Vec corners[4] = {centre - x * e - pyramid.perp * e, centre - x * e + pyramid.perp * e,
                            centre + x * e + pyramid.perp * e, centre + x * e - pyramid.perp * e};
    Int k = Int(next() % 4);
    return point(Tri().set(pyramid.pos, corners[(k + 1) % 4], corners[(k + 2) % 4]), true);
  }
  // The base, reusing the first draw for one of its coordinates.
  Flt w = 2 * (t / base) - 1;
  Flt v = 2 * flt() - 1;
  return centre + pyramid.perp * (v * e) + x * (w * e);
}
}  // namespace XN
