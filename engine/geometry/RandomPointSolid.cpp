// Random points of boxes, oriented boxes, balls and capsules: inside them or on their surfaces. Each draw is its own
// statement, so the order of the draws is fixed.
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Tube.h"
#include "math/Matrix.h"
#include "math/Random.h"
#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
Vec Random::point(const Box &box, Bool inside) {
  Vec size = box.max - box.min;
  if (inside) {
    Flt x = box.min.x + flt() * size.x;
    Flt y = box.min.y + flt() * size.y;
    Flt z = box.min.z + flt() * size.z;
    return Vec(x, y, z);
  }
  // A face by its share of the area, in the order x min, x max, y min, y max, z min; z max
  // takes whatever rounding leaves. On the face the later free axis draws first.
  Flt area_x = size.y * size.z, area_y = size.x * size.z, area_z = size.x * size.y;
  Flt t = flt() * (2 * (area_x + area_y + area_z));
  const Flt areas[5] = {area_x, area_x, area_y, area_y, area_z};
  Int face = 0;
  for (; face < 5 && areas[face] < t; face++) t -= areas[face];
  Flt later = flt();
  Flt earlier = flt();
  Flt x = box.min.x + earlier * size.x, y = box.min.y + later * size.y, z = box.min.z + later * size.z;
  switch (face) {
    case 0: case 1: return Vec(face ? box.max.x : box.min.x, box.min.y + earlier * size.y, z);
    case 2: case 3: return Vec(x, face & 1 ? box.max.y : box.min.y, z);
    default: return Vec(x, y, face & 1 ? box.max.z : box.min.z);
  }
}

Vec Random::point(const OBox &obox, Bool inside) { return point(obox.box, inside) * obox.matrix; }

Vec Random::point(const Ball &ball, Bool inside) {
  Flt b = flt() * PI2;
  Flt y = 2 * flt() - 1;
  Flt s = SqrtS(1 - y * y), sin_b, cos_b;
  SinCos(sin_b, cos_b, b);
  Flt distance = inside ? Cbrt(flt()) * ball.r : ball.r;
  return ball.pos + Vec(s * cos_b, y, s * sin_b) * distance;
}

Vec Random::point(const Capsule &capsule, Bool inside) {
  Dbl r = capsule.r, h = capsule.h;
  // The whole volume (area) and the two caps' share, the products with pi in double.
  Flt whole = inside ? Flt(Dbl(capsule.h - capsule.r * 0.6666667f) * PID * r * r) : Flt(PID2 * r * h);
  Flt caps = inside ? Flt(4.1887902047863905 * r * r * r) : Flt(12.566370614359172 * r * r);
  if (flt() * whole >= caps) return point(Tube(capsule.r, capsule.h - 2 * capsule.r, capsule.pos, capsule.up), inside);
  Vec q = point(Ball(capsule.r, Vec(0, 0, 0)), inside);
  Flt side = Flt(Sign(Dot(q, capsule.up)));
  return capsule.pos + q + capsule.up * ((capsule.h * 0.5f - capsule.r) * side);
}
}  // namespace XN
