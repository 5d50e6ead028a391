// Drawing of the tagged shape: the member's own drawing with its default resolutions.
#include "geometry/Shape.h"
#include "math/Color.h"
#include "math/Vec2.h"

namespace XN {
// The tag alone decides which member is read and drawn, so type must match the member that was
// last filled in. A tag without a case draws nothing. Points and edges take no fill, so the flag
// changes nothing for them.
void Shape::draw(const Color &color, Bool fill) const {
  switch (type) {
    case SHAPE_POINT: point.draw(color, 0.007f); break;
    case SHAPE_EDGE: edge.draw(color); break;
    case SHAPE_RECT: rect.draw(color, fill); break;
    case SHAPE_BOX: box.draw(color, fill); break;
    case SHAPE_OBOX: obox.draw(color, fill); break;
    case SHAPE_CIRCLE: circle.draw(color, fill, -1); break;
    case SHAPE_BALL: ball.draw(color, fill, VecI2(-1, -1)); break;
    case SHAPE_CAPSULE: capsule.draw(color, fill, -1); break;
    case SHAPE_TUBE: tube.draw(color, fill, -1); break;
    case SHAPE_TORUS: torus.draw(color, fill, -1, -1); break;
    case SHAPE_CONE: cone.draw(color, fill, -1); break;
    case SHAPE_PYRAMID: pyramid.draw(color, fill); break;
    case SHAPE_PLANE: plane.draw(color, 10, fill, -1); break;
    default: break;
  }
}
}  // namespace XN
