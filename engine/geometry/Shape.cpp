/*
 * Moves, scales, mirrors, transforms and measures a shape whose kind is known only at run time.
 * The type field says which member is in use, and each operation switches on it and then works on
 * that member alone, so type must be set before any call. The in-place operations return the shape
 * for chaining and leave a kind they have no rule for unchanged, while the measures give 0 for it.
 * Some operations build on others: setting a position measures with pos() and moves with +=, and
 * the scaled matrix starts from the plain one. The last two functions go the other way and build a
 * bounding box or ball from a shape.
 */
#include "geometry/Shape.h"

#include <utility>

#include "geometry/EdgeOps.h"
#include "math/Constants.h"

namespace XN {
namespace {
constexpr Flt OneThird = 0.33333334f;  // the Flt nearest 1/3

// Negates a range's two ends and swaps them, so min stays below max.
void MirrorRange(Flt &min, Flt &max) {
  // The new lower end is saved before max is overwritten, as it comes from the old max: 2..5
  // becomes -5..-2.
  Flt lo = -max;
  max = -min;
  min = lo;
}
// Reflection of the kinds placed by a position and an axis.
template <typename T> void MirrorAxial(T &t, Flt Vec::*axis) {
  // The mirror plane passes through the origin, so a position and a direction reflect alike, by
  // negating one coordinate; sizes such as r and h need no change.
  t.pos.*axis = -(t.pos.*axis);
  t.up.*axis = -(t.up.*axis);
}

// One body serves all three axes: the member pointers choose the coordinate to negate, and the two
// method pointers choose the matching mirror of the kinds that bring their own. axis2 is null for
// z, where the flat kinds, rectangle and circle, have no coordinate to change.
Shape &MirrorShape(Shape &s, Flt Vec::*axis, Flt Vec2::*axis2, OBox &(OBox::*obox_mirror)(), OrientP &(OrientP::*orient_mirror)()) {
  switch (s.type) {
    case SHAPE_POINT: s.point.*axis = -(s.point.*axis); break;
    case SHAPE_EDGE:
      for (Vec &p : s.edge.p) p.*axis = -(p.*axis);
      break;
    case SHAPE_RECT:
      // Negating the corners alone would leave min above max, so the range is also swapped.
      if (axis2) MirrorRange(s.rect.min.*axis2, s.rect.max.*axis2);
      break;
    case SHAPE_BOX: MirrorRange(s.box.min.*axis, s.box.max.*axis); break;
    case SHAPE_OBOX: (s.obox.*obox_mirror)(); break;
    case SHAPE_CIRCLE:
      if (axis2) s.circle.pos.*axis2 = -(s.circle.pos.*axis2);
      break;
    case SHAPE_BALL: s.ball.pos.*axis = -(s.ball.pos.*axis); break;
    case SHAPE_CAPSULE: MirrorAxial(s.capsule, axis); break;
    case SHAPE_TUBE: MirrorAxial(s.tube, axis); break;
    case SHAPE_TORUS: MirrorAxial(s.torus, axis); break;
    case SHAPE_CONE: MirrorAxial(s.cone, axis); break;
    case SHAPE_PYRAMID: (s.pyramid.*orient_mirror)(); break;
    case SHAPE_PLANE:
      s.plane.pos.*axis = -(s.plane.pos.*axis);
      // The normal is mirrored with the position; otherwise the plane would keep its old tilt at
      // its new place.
      s.plane.normal.*axis = -(s.plane.normal.*axis);
      break;
    default: break;
  }
  return s;
}

// The shared part of the transforms: every kind with a transform of its own.
template <typename M> Shape &TransformShape(Shape &s, const M &m) {
  // Rectangle, circle and plane have no case here and come out unchanged by either matrix type.
  switch (s.type) {
    case SHAPE_POINT: s.point *= m; break;
    case SHAPE_EDGE: s.edge *= m; break;
    case SHAPE_BOX: s.box *= m; break;
    case SHAPE_OBOX: s.obox.mul(m, false); break;
    case SHAPE_BALL: s.ball *= m; break;
    case SHAPE_CAPSULE: s.capsule *= m; break;
    case SHAPE_TUBE: s.tube *= m; break;
    case SHAPE_TORUS: s.torus *= m; break;
    case SHAPE_CONE: s.cone *= m; break;
    case SHAPE_PYRAMID: s.pyramid *= m; break;
    default: break;
  }
  return s;
}

// Lengthens the three axis vectors and leaves the position alone, so the scaling acts along the
// shape's own axes and about its own origin, however it is turned.
void ScaleAxes(Matrix &m, Flt x, Flt y, Flt z) {
  m.x *= x;
  m.y *= y;
  m.z *= z;
}
}  // namespace

const Char *ShapeTypeName(SHAPE_TYPE type) {
  // The names are found by position, so they must stay in the order of the enum, as must the sizes
  // in ShapeTypeBytes; a new kind needs an entry in both tables.
  static const Char *const names[SHAPE_NUM] = {u"",    u"Point",   u"Edge",  u"Rectangle", u"Box",  u"OrientedBox", u"Circle",
                                               u"Ball", u"Capsule", u"Tube",  u"Torus",     u"Cone", u"Pyramid",     u"Plane"};
  // The bound keeps SHAPE_NUM and anything above it from reading past the table.
  return type < SHAPE_NUM ? names[type] : u"";
}

Int ShapeTypeBytes(SHAPE_TYPE type) {
  static constexpr Int bytes[SHAPE_NUM] = {0,
                                           sizeof(Vec),
                                           sizeof(Edge),
                                           sizeof(Rect),
                                           sizeof(Box),
                                           sizeof(OBox),
                                           sizeof(Circle),
                                           sizeof(Ball),
                                           sizeof(Capsule),
                                           sizeof(Tube),
                                           sizeof(Torus),
                                           sizeof(Cone),
                                           sizeof(Pyramid),
                                           sizeof(Plane)};
  return type < SHAPE_NUM ? bytes[type] : 0;
}

// Moves the points that place the shape and leaves its sizes alone. The flat kinds use only x and
// y of v.
Shape &Shape::operator+=(const Vec &v) {
  switch (type) {
    case SHAPE_POINT: point += v; break;
    case SHAPE_EDGE:
      edge.p[0] += v;
      edge.p[1] += v;
      break;
    case SHAPE_RECT:
      rect.min += Vec2(v.x, v.y);
      rect.max += Vec2(v.x, v.y);
      break;
    case SHAPE_BOX:
      box.min += v;
      box.max += v;
      break;
    // Only the matrix moves; the box inside is expressed in the matrix's space and follows it.
    case SHAPE_OBOX: obox.matrix.pos += v; break;
    case SHAPE_CIRCLE: circle.pos += Vec2(v.x, v.y); break;
    case SHAPE_BALL: ball.pos += v; break;
    case SHAPE_CAPSULE: capsule.pos += v; break;
    case SHAPE_TUBE: tube.pos += v; break;
    case SHAPE_TORUS: torus.pos += v; break;
    case SHAPE_CONE: cone.pos += v; break;
    case SHAPE_PYRAMID: pyramid.pos += v; break;
    default: break;
  }
  return *this;
}
Shape &Shape::operator-=(const Vec &v) { return *this += -v; }

// The reference point is the middle for an edge, a rectangle and the boxes, and the stored pos for
// the kinds that have a case returning it. Flat kinds lie at z 0.
Vec Shape::pos() const {
  switch (type) {
    case SHAPE_POINT: return point;
    case SHAPE_EDGE: return (edge.p[0] + edge.p[1]) * 0.5f;
    case SHAPE_RECT: return Vec((rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f, 0);
    case SHAPE_BOX: return (box.min + box.max) * 0.5f;
    case SHAPE_OBOX: return obox.center();
    case SHAPE_CIRCLE: return Vec(circle.pos.x, circle.pos.y, 0);
    case SHAPE_BALL: return ball.pos;
    case SHAPE_CAPSULE: return capsule.pos;
    case SHAPE_TUBE: return tube.pos;
    case SHAPE_TORUS: return torus.pos;
    case SHAPE_CONE: return cone.pos;
    case SHAPE_PYRAMID: return pyramid.pos;
    default: return Vec(0, 0, 0);
  }
}
// Moves by the difference to the present reference point, so pos() and += must agree for each
// kind. An edge from x 0 to x 2 has its reference at 1; setting it to 5 adds 4 and gives 4 to 6.
// For the flat kinds the z of p has no effect.
Shape &Shape::pos(const Vec &p) { return *this += p - pos(); }

// Scales about the world origin, so positions grow along with sizes: a circle of radius 1 at x 3
// times 2 has radius 2 at x 6. Box and rectangle corners are not sorted again, so f must not be
// negative if min is to stay below max.
Shape &Shape::operator*=(Flt f) {
  switch (type) {
    case SHAPE_POINT: point *= f; break;
    case SHAPE_EDGE: edge = edge * f; break;
    case SHAPE_RECT:
      rect.min *= f;
      rect.max *= f;
      break;
    case SHAPE_BOX:
      box.min *= f;
      box.max *= f;
      break;
    case SHAPE_OBOX: obox *= f; break;
    case SHAPE_CIRCLE:
      circle.r *= f;
      circle.pos *= f;
      break;
    case SHAPE_BALL: ball *= f; break;
    case SHAPE_CAPSULE: capsule *= f; break;
    case SHAPE_TUBE: tube *= f; break;
    case SHAPE_TORUS: torus *= f; break;
    case SHAPE_CONE: cone *= f; break;
    case SHAPE_PYRAMID: pyramid *= f; break;
    default: break;
  }
  return *this;
}
// The listed kinds use their own division and return at once. f must not be 0, as the reciprocal
// used for the others would be infinite.
Shape &Shape::operator/=(Flt f) {
  switch (type) {
    case SHAPE_OBOX: obox /= f; return *this;
    case SHAPE_BALL: ball /= f; return *this;
    case SHAPE_CAPSULE: capsule /= f; return *this;
    case SHAPE_TUBE: tube /= f; return *this;
    case SHAPE_TORUS: torus /= f; return *this;
    case SHAPE_CONE: cone /= f; return *this;
    case SHAPE_PYRAMID: pyramid /= f; return *this;
    default: return *this *= 1 / f;  // the plain coordinates: one reciprocal
  }
}

Shape &Shape::scale(const Vec &s) {
  // The single factor for kinds that get no separate scale per axis: (1, 2, 3) gives 2.
  const Flt mean = (s.x + s.y + s.z) * OneThird;
  switch (type) {
    case SHAPE_POINT: point *= s; break;
    case SHAPE_EDGE: edge = edge * s; break;
    case SHAPE_RECT:
      rect.min *= Vec2(s.x, s.y);
      rect.max *= Vec2(s.x, s.y);
      break;
    case SHAPE_BOX:
      box.min *= s;
      box.max *= s;
      break;
    case SHAPE_OBOX: obox *= s; break;
    case SHAPE_CIRCLE:
      // A circle has one radius, so it takes the mean, which includes s.z even though the circle
      // is flat. Its position is scaled by the same mean, not by s.
      circle.r *= mean;
      circle.pos *= mean;
      break;
    case SHAPE_BALL: ball *= mean; break;
    // Capsule and tube get the whole vector, because their radius and height can change by
    // different amounts.
    case SHAPE_CAPSULE: capsule.scale(s); break;
    case SHAPE_TUBE: tube.scale(s); break;
    case SHAPE_TORUS: torus *= mean; break;
    case SHAPE_CONE: cone *= mean; break;
    case SHAPE_PYRAMID: pyramid *= mean; break;
    default: break;
  }
  return *this;
}
Shape &Shape::operator/=(const Vec &s) {
  // The mean of the divisors, not of their reciprocals, so dividing by (1, 2, 3) divides by 2 and
  // undoes scale(1, 2, 3) up to rounding.
  const Flt mean = (s.x + s.y + s.z) * OneThird;
  switch (type) {
    case SHAPE_POINT: point /= s; break;
    case SHAPE_EDGE:
      edge.p[0] /= s;
      edge.p[1] /= s;
      break;
    case SHAPE_RECT:
      rect.min /= Vec2(s.x, s.y);
      rect.max /= Vec2(s.x, s.y);
      break;
    case SHAPE_BOX:
      box.min /= s;
      box.max /= s;
      break;
    case SHAPE_OBOX: obox /= s; break;
    case SHAPE_CIRCLE:
      circle.r *= 1 / mean;
      circle.pos *= 1 / mean;
      break;
    case SHAPE_BALL: ball /= mean; break;
    case SHAPE_CAPSULE: capsule /= s; break;
    case SHAPE_TUBE: tube /= s; break;
    case SHAPE_TORUS: torus /= mean; break;
    case SHAPE_CONE: cone /= mean; break;
    case SHAPE_PYRAMID: pyramid /= mean; break;
    default: break;
  }
  return *this;
}

Shape &Shape::operator*=(const Matrix3 &m) { return TransformShape(*this, m); }
Shape &Shape::operator*=(const Matrix &m) { return TransformShape(*this, m); }

Shape &Shape::mirrorX() { return MirrorShape(*this, &Vec::x, &Vec2::x, &OBox::mirrorX, &OrientP::mirrorX); }
Shape &Shape::mirrorY() { return MirrorShape(*this, &Vec::y, &Vec2::y, &OBox::mirrorY, &OrientP::mirrorY); }
// The null pointer tells MirrorShape that rectangles and circles have no z to mirror.
Shape &Shape::mirrorZ() { return MirrorShape(*this, &Vec::z, nullptr, &OBox::mirrorZ, &OrientP::mirrorZ); }

// Grows the surface outward by e, or inward when e is negative; nothing stops a size from passing
// below 0. Point, edge, cone, pyramid and plane stay as they are.
Shape &Shape::extend(Flt e) {
  switch (type) {
    case SHAPE_RECT: rect.extend(e); break;
    case SHAPE_BOX: box.extend(e); break;
    case SHAPE_OBOX: obox.extend(e); break;
    case SHAPE_CIRCLE: circle.r += e; break;
    case SHAPE_BALL: ball.r += e; break;
    case SHAPE_CAPSULE:
      capsule.r += e;
      // h is the full height with both caps, so each end moves out by e. Radius 1 and height 4
      // extended by 0.5 become 1.5 and 5, and the straight part h - 2r stays 2.
      capsule.h += 2 * e;
      break;
    case SHAPE_TUBE:
      tube.r += e;
      tube.h += 2 * e;
      break;
    // Only the radius r of the ring's body grows; the ring radius R stays.
    case SHAPE_TORUS: torus.r += e; break;
    default: break;
  }
  return *this;
}

Flt Shape::area() const {
  switch (type) {
    case SHAPE_RECT: return (rect.max.y - rect.min.y) * (rect.max.x - rect.min.x);
    case SHAPE_BOX: return box.area();
    // Measured on the box in its own space, so a scale held in the matrix is not counted; volume()
    // does the same.
    case SHAPE_OBOX: return obox.box.area();
    case SHAPE_CIRCLE: return Flt(PID * circle.r * circle.r);
    case SHAPE_BALL: return Flt(12.566370614359172 * ball.r * ball.r);
    // The caps add up to a ball, 4 pi r r, and the straight side is 2 pi r (h - 2r); the sum
    // shortens to 2 pi r h. Radius 1 and height 4 give 4 pi + 4 pi = 8 pi.
    case SHAPE_CAPSULE: return Flt(PID2 * capsule.r * capsule.h);
    // The side, 2 pi r h, plus the two end discs, 2 pi r r. The Dbl cast makes the sum h + r in
    // double too.
    case SHAPE_TUBE: return Flt(PID2 * tube.r * (Dbl(tube.h) + tube.r));
    case SHAPE_TORUS: return torus.R * 39.47842f * torus.r;
    case SHAPE_CONE: return cone.area();
    case SHAPE_PYRAMID: return pyramid.area();
    default: return 0;
  }
}

Flt Shape::volume() const {
  auto box_volume = [](const Box &b) { return (b.max.y - b.min.y) * (b.max.x - b.min.x) * (b.max.z - b.min.z); };
  switch (type) {
    case SHAPE_BOX: return box_volume(box);
    case SHAPE_OBOX: return box_volume(obox.box);
    case SHAPE_BALL: return Flt(4.1887902047863905 * ball.r * ball.r * ball.r);
    // A cylinder of height h - 2r plus a ball of 4/3 pi r r r, joined into one product: radius 1
    // and height 4 give 2 pi + 4/3 pi, which is pi (4 - 2/3).
    case SHAPE_CAPSULE: return Flt(PID * capsule.r * capsule.r * (capsule.h - capsule.r * 0.6666667f));
    case SHAPE_TUBE: return Flt(PID * tube.r * tube.r * tube.h);
    case SHAPE_TORUS: return torus.R * 19.73921f * torus.r * torus.r;
    case SHAPE_CONE: return cone.volume();
    case SHAPE_PYRAMID: return pyramid.volume();
    default: return 0;
  }
}

// Places a shape's own axes in the world without its size. The kinds with an up vector are set by
// it, and an edge by its direction.
Matrix Shape::asMatrix() const {
  Matrix m;
  switch (type) {
    case SHAPE_EDGE: {
      Vec dir = edge.p[1] - edge.p[0];
      dir.normalize();
      // The origin is the first end, not the middle that pos() returns, so that asMatrixScaled can
      // stretch the direction axis from there to the second end.
      return m.setPosDir(edge.p[0], dir);
    }
    // The axes are taken over as they stand, but the position is the centre of the box, which need
    // not be the origin of its matrix.
    case SHAPE_OBOX: return Matrix(obox.matrix.x, obox.matrix.y, obox.matrix.z, obox.center());
    case SHAPE_CAPSULE: return m.setPosUp(capsule.pos, capsule.up);
    case SHAPE_TUBE: return m.setPosUp(tube.pos, tube.up);
    case SHAPE_TORUS: return m.setPosUp(torus.pos, torus.up);
    case SHAPE_CONE: return m.setPosUp(cone.pos, cone.up);
    case SHAPE_PYRAMID: return Matrix(static_cast<const OrientP &>(pyramid));
    case SHAPE_PLANE: return m.setPosUp(plane.pos, plane.normal);
    case SHAPE_NONE: return m.identity();
    default: return m.setPos(pos());  // point, rectangle, box, circle, ball: their reference position
  }
}

// Stretches the axes of asMatrix to the shape's size, so a model of unit size drawn with it covers
// the shape. Half sizes are used where the model reaches from -1 to 1: a rectangle 4 wide gets an
// x scale of 2. Points and planes have no size and keep the plain matrix.
Matrix Shape::asMatrixScaled() const {
  Matrix m = asMatrix();
  switch (type) {
    // The axis has length 1 before this, so it becomes the full vector from the first end to the
    // second.
    case SHAPE_EDGE: m.z *= Dist(edge.p[0], edge.p[1]); break;
    case SHAPE_RECT: ScaleAxes(m, (rect.max.x - rect.min.x) * 0.5f, (rect.max.y - rect.min.y) * 0.5f, 1); break;
    case SHAPE_BOX: {
      Vec half = (box.max - box.min) * 0.5f;
      ScaleAxes(m, half.x, half.y, half.z);
    } break;
    case SHAPE_OBOX: {
      Vec half = (obox.box.max - obox.box.min) * 0.5f;
      ScaleAxes(m, half.x, half.y, half.z);
    } break;
    // Circle and ball have no direction of their own, so the matrix is set afresh from radius and
    // position.
    case SHAPE_CIRCLE: m.setScalePos(circle.r, Vec(circle.pos.x, circle.pos.y, 0)); break;
    case SHAPE_BALL: m.setScalePos(ball.r, ball.pos); break;
    case SHAPE_CAPSULE: ScaleAxes(m, capsule.r, capsule.h * 0.5f, capsule.r); break;
    case SHAPE_TUBE: ScaleAxes(m, tube.r, tube.h * 0.5f, tube.r); break;
    // Across the ring the reach is R + r, along its axis only r: R 3 and r 1 give 4, 1, 4.
    case SHAPE_TORUS: ScaleAxes(m, torus.R + torus.r, torus.r, torus.R + torus.r); break;
    case SHAPE_CONE: {
      // The wider end decides, so the scaled model covers both ends whichever way the cone
      // narrows. The height is used whole, not halved as for capsule and tube.
      Flt r = cone.r_low > cone.r_high ? cone.r_low : cone.r_high;
      ScaleAxes(m, r, cone.h, r);
    } break;
    // pyramid.scale is a ratio to the height, so it is multiplied by h to give the sideways size;
    // the height itself runs along z.
    case SHAPE_PYRAMID: ScaleAxes(m, pyramid.scale * pyramid.h, pyramid.scale * pyramid.h, pyramid.h); break;
    default: break;
  }
  return m;
}

Box &Box::from(const Shape &shape) {
  switch (shape.type) {
    // A point gives a box of no size, with both corners on it.
    case SHAPE_POINT: return from(shape.point, shape.point);
    case SHAPE_EDGE: return from(shape.edge);
    case SHAPE_RECT: return from(shape.rect);
    case SHAPE_BOX: return *this = shape.box;
    case SHAPE_OBOX: return from(shape.obox);
    case SHAPE_CIRCLE: return from(shape.circle);
    case SHAPE_BALL: return from(shape.ball);
    case SHAPE_CAPSULE: return from(shape.capsule);
    case SHAPE_TUBE: return from(shape.tube);
    case SHAPE_TORUS: return from(shape.torus);
    case SHAPE_CONE: return from(shape.cone);
    case SHAPE_PYRAMID: return from(shape.pyramid);
    // A plane or an empty shape gives the zero box at the origin, which looks the same as the box
    // of a point there; callers that must tell them apart need to check the type.
    default: return *this = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  }
}

Ball &Ball::from(const Shape &shape) {
  switch (shape.type) {
    case SHAPE_BOX: return from(shape.box);
    case SHAPE_OBOX: return from(shape.obox);
    case SHAPE_BALL: return *this = shape.ball;
    case SHAPE_CAPSULE: return from(shape.capsule);
    default: return *this;  // the other kinds leave the ball as it was
  }
}
}  // namespace XN
