// Random points of the tagged shape: the sampler of its kind.
#include "geometry/Shape.h"
#include "math/Random.h"

namespace XN {
Vec Random::point(const Shape &shape, Bool inside) {
  auto flat = [](const Vec2 &p) { return Vec(p.x, p.y, 0); };
  switch (shape.type) {
    case SHAPE_POINT: return shape.point;
    case SHAPE_EDGE: return point(shape.edge);
    case SHAPE_RECT: return flat(point(shape.rect, inside));
    case SHAPE_BOX: return point(shape.box, inside);
    case SHAPE_OBOX: return point(shape.obox, inside);
    case SHAPE_CIRCLE: return flat(point(shape.circle, inside));
    case SHAPE_BALL: return point(shape.ball, inside);
    case SHAPE_CAPSULE: return point(shape.capsule, inside);
    case SHAPE_TUBE: return point(shape.tube, inside);
    case SHAPE_TORUS: return point(shape.torus, inside);
    case SHAPE_CONE: return point(shape.cone, inside);
    case SHAPE_PYRAMID: return point(shape.pyramid, inside);
    default: return Vec(0, 0, 0);  // none, a plane and unknown codes: no draw
  }
}
}  // namespace XN
