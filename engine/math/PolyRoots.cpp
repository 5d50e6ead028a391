#include "math/PolyRoots.h"

#include "math/ScalarMath.h"

namespace XN {
namespace {
template <RealScalar T> Int Linear(T a, T b, T &x) {
  if (a == 0) return b == 0 ? -1 : 0;
  x = -(b / a);
  return 1;
}

template <RealScalar T> Int Quadratic(T a, T b, T c, T &x0, T &x1) {
  if (a == 0) return Linear(b, c, x0);
  T d = b * b - (a * 4) * c;
  if (d < 0) return 0;  // a NaN discriminant goes on
  if (d == 0) {
    x0 = -(b / (a * 2));
    return 1;
  }
  T s = SqrtS(d), k = 1 / (a * 2);
  x0 = (-b - s) * k;
  x1 = (s - b) * k;
  return 2;
}

// Reduced to the depressed cubic t^3 + p*t + q = 0 with x = t - b/(3a).
template <RealScalar T> Int Cubic(T a, T b, T c, T d, T &x0, T &x1, T &x2) {
  if (a == 0) return Quadratic(b, c, d, x0, x1);
  constexpr T third = T(1) / 3, twenty_seventh = T(1) / 27;
  T r = 1 / a, k = 1 / (a * a * 3);
  T p = r * c - b * b * k;
  T q = (b * 2 * b * b) / (a * a * a * 27) - b * c * k + r * d;
  T discriminant = p * p * p * twenty_seventh + q * q * T(0.25);
  if (discriminant > 0) {  // one real root
    T s = SqrtS(discriminant), h = q * T(-0.5);
    x0 = Cbrt(h - s) + Cbrt(h + s) - b / (a * 3);
    return 1;
  }
  if (p == 0 && q == 0 && discriminant == 0) {  // triple root
    x0 = x1 = x2 = -Cbrt(r * d);
    return 3;
  }
  if (discriminant <= 0) {  // three real roots, by the trigonometric form
    T g = q * q * T(0.25) - discriminant;  // -p^3/27, not negative here
    T h = q * T(-0.5), m = b / (a * -3), l = h / SqrtS(g);
    T theta = Acos(l);  // 0 from 1 up, pi from -1 down
    T sin, cos;
    SinCos(sin, cos, theta * third);
    T t = Pow(g, T(1) / 6);  // the square root of -p/3
    T w = T(Dbl(sin) * 1.7320508075688772);  // sin*sqrt(3), multiplied in double
    x0 = m + 2 * t * cos;
    x1 = m - (w + cos) * t;
    x2 = m - (cos - w) * t;
    return 3;
  }
  return 0;  // NaN discriminant
}

template <RealScalar T> Int Cramer(T a, T b, T c, T d, T e, T f, T &x, T &y) {
  T det = a * d - b * c;
  if (det == 0) return 0;
  T nx = d * e - c * f, ny = a * f - b * e;
  if (nx == 0 && ny == 0) return -1;
  T k = 1 / det;
  x = k * nx;
  y = k * ny;
  return 1;
}
}  // namespace

Int SolveLinear(Flt a, Flt b, Flt &x) { return Linear(a, b, x); }
Int SolveLinear(Dbl a, Dbl b, Dbl &x) { return Linear(a, b, x); }
Int SolveQuadratic(Flt a, Flt b, Flt c, Flt &x0, Flt &x1) { return Quadratic(a, b, c, x0, x1); }
Int SolveQuadratic(Dbl a, Dbl b, Dbl c, Dbl &x0, Dbl &x1) { return Quadratic(a, b, c, x0, x1); }
Int SolveCubic(Flt a, Flt b, Flt c, Flt d, Flt &x0, Flt &x1, Flt &x2) { return Cubic(a, b, c, d, x0, x1, x2); }
Int SolveCubic(Dbl a, Dbl b, Dbl c, Dbl d, Dbl &x0, Dbl &x1, Dbl &x2) { return Cubic(a, b, c, d, x0, x1, x2); }
Int Solve2x2(Flt a, Flt b, Flt c, Flt d, Flt e, Flt f, Flt &x, Flt &y) { return Cramer(a, b, c, d, e, f, x, y); }
Int Solve2x2(Dbl a, Dbl b, Dbl c, Dbl d, Dbl e, Dbl f, Dbl &x, Dbl &y) { return Cramer(a, b, c, d, e, f, x, y); }
}  // namespace XN
