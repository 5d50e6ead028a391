#pragma once
// Real roots of polynomials of degree 1 to 3 in closed form, and the 2x2 linear system. Each
// returns how many roots it wrote (-1 when every value solves the equation) and leaves the
// outputs the count does not cover unchanged. Tests against zero are exact (a NaN is not zero).
#include "base/Types.h"

namespace XN {
// a*x + b = 0: 1 (x written), 0 (a = 0, b != 0) or -1 (a = b = 0).
Int SolveLinear(Flt a, Flt b, Flt &x);
Int SolveLinear(Dbl a, Dbl b, Dbl &x);

// a*x^2 + b*x + c = 0 (the linear case when a is 0): 2, 1, 0 or -1. Of two roots x0 is the
// smaller for a positive a and the larger for a negative one.
Int SolveQuadratic(Flt a, Flt b, Flt c, Flt &x0, Flt &x1);
Int SolveQuadratic(Dbl a, Dbl b, Dbl c, Dbl &x0, Dbl &x1);

// a*x^3 + b*x^2 + c*x + d = 0 (the quadratic case when a is 0): 3, 2, 1, 0 or -1. With three
// roots x0 is the largest, x1 the smallest and x2 the middle one; a double root is written
// twice and a triple root three times.
Int SolveCubic(Flt a, Flt b, Flt c, Flt d, Flt &x0, Flt &x1, Flt &x2);
Int SolveCubic(Dbl a, Dbl b, Dbl c, Dbl d, Dbl &x0, Dbl &x1, Dbl &x2);

// x*(a, b) + y*(c, d) = (e, f) by Cramer's rule: 1 with x and y written; 0 when the determinant
// a*d - b*c is 0 (no unique solution); -1 when both numerators are 0, which with a non-zero
// determinant means e = f = 0 and the solution x = y = 0 (x and y are not written).
Int Solve2x2(Flt a, Flt b, Flt c, Flt d, Flt e, Flt f, Flt &x, Flt &y);
Int Solve2x2(Dbl a, Dbl b, Dbl c, Dbl d, Dbl e, Dbl f, Dbl &x, Dbl &y);
}  // namespace XN
