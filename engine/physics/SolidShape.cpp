/*
 * Maps the simple solids to backend shapes in two steps: PlaceSolid checks the sizes and finds
 * centre and orientation, then SolidKind gives kind and size. SolidKind checks nothing and takes
 * whatever is no ball or box for a capsule, so call it only after PlaceSolid answered true.
 */
#include "physics/SolidShape.h"

#include <cmath>

#include "math/MathConstants.h"

namespace XN {
Bool FiniteValues(const Flt *values, Int count) {
  for (Int i = 0; i < count; i++)
    if (!std::isfinite(values[i])) return false;
  return true;
}

namespace {
Bool AllAboveZero(const Vec &v) { return v.x > 0 && v.y > 0 && v.z > 0; }
}  // namespace

Bool PlaceSolid(const Shape &shape, SolidPlacement &at) {
  // Reads the shape's bytes as floats, as many as its type has. Needed first, since infinity would
  // pass the above-zero tests below. On a later false, at may already be partly written.
  if (!FiniteValues(reinterpret_cast<const Flt *>(shape.bytes), ShapeTypeBytes(shape.type) / Int(sizeof(Flt)))) return false;
  at.orn = Matrix3Identity;
  switch (shape.type) {
    case SHAPE_BALL: at.center = shape.ball.pos; return shape.ball.r > 0;
    case SHAPE_BOX: at.center = (shape.box.min + shape.box.max) / 2; return AllAboveZero(shape.box.max - shape.box.min);
    case SHAPE_OBOX:
      at.center = shape.obox.center();
      at.orn = shape.obox.matrix;
      at.orn.normalize();
      return AllAboveZero(shape.obox.box.max - shape.obox.box.min) && FiniteVec(at.orn.x) && FiniteVec(at.orn.y);
    case SHAPE_CAPSULE:
      at.center = shape.capsule.pos;
      at.orn.setRight(shape.capsule.up);
      return shape.capsule.r > 0 && shape.capsule.h >= 2 * shape.capsule.r && FiniteVec(at.orn.x);
    default: return false;
  }
}

Backend::SHAPE_TYPE SolidKind(const Shape &shape, Vec &size) {
  switch (shape.type) {
    case SHAPE_BALL: size = Vec(shape.ball.r, shape.ball.r, shape.ball.r); return Backend::SHAPE_SPHERE;
    case SHAPE_BOX: size = (shape.box.max - shape.box.min) / 2; return Backend::SHAPE_BOX;
    case SHAPE_OBOX: size = (shape.obox.box.max - shape.obox.box.min) / 2; return Backend::SHAPE_BOX;
    // The half segment leaves out the caps: r = 0.5 and h = 2 give 0.5, and h = 2r gives 0.
    default: size = Vec(shape.capsule.r, shape.capsule.h / 2 - shape.capsule.r, 0); return Backend::SHAPE_CAPSULE;
  }
}
}  // namespace XN
