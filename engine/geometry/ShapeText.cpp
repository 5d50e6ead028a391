/*
 * Builds the readable text of each shape kind and of the tagged shape. Each member's asText lists
 * its labels and fields through one joining helper, and Shape::asText picks the member by its kind
 * code and can wrap the result in the kind name. Rectangle and box share their labels, as do
 * capsule and tube, so the name is what identifies the kind reliably.
 */
#include "geometry/Shape.h"

#include "string/Str.h"

namespace XN {
namespace {
// The parts' texts one after another (numbers with three decimals, vectors joined by ", ").
template <typename... T> Str Joined(const T &...parts) {
  // The comma fold below appends strictly left to right, so the text follows the argument order.
  Str s;
  ((s += parts), ...);
  return s;
}
}  // namespace

Str Edge::asText() const { return Joined("Point0: ", p[0], ", Point1: ", p[1]); }
Str Rect::asText() const { return Joined("Min: ", min, ", Max: ", max); }
Str Box::asText() const { return Joined("Min: ", min, ", Max: ", max); }
// Only the box is written and the matrix is left out, so oriented boxes that differ just in
// placement give equal text.
Str OBox::asText() const { return box.asText(); }
Str Circle::asText() const { return Joined("Radius: ", r, ", Pos: ", pos); }
Str Ball::asText() const { return Joined("Radius: ", r, ", Pos: ", pos); }
template <typename T> Str AxialOps<T>::asText() const { return Joined("Radius: ", r, ", Height: ", h, ", Pos: ", pos, ", Up: ", up); }
// The template body is in this source file, so other sources link to the instances made here;
// another type would need its own line.
template Str AxialOps<Capsule>::asText() const;
template Str AxialOps<Tube>::asText() const;
Str Torus::asText() const { return Joined("MainRadius: ", R, ", TubeRadius: ", r, ", Pos: ", pos, ", Up: ", up); }
Str Cone::asText() const {
  return Joined("LowerRadius: ", r_low, ", HigherRadius: ", r_high, ", Height: ", h, ", Pos: ", pos, ", Up: ", up);
}
Str Pyramid::asText() const { return Joined("Scale: ", scale, ", Height: ", h, ", Pos: ", pos, ", Dir: ", dir); }
Str Plane::asText() const { return Joined("Pos: ", pos, ", Normal: ", normal); }

Str Shape::asText(Bool include_name) const {
  Str text;
  switch (type) {
    // A point is a bare vector without labels; with the name, (1, 2, 3) becomes "Point(1.000,
    // 2.000, 3.000)".
    case SHAPE_POINT: text += point; break;
    case SHAPE_EDGE: text = edge.asText(); break;
    case SHAPE_RECT: text = rect.asText(); break;
    case SHAPE_BOX: text = box.asText(); break;
    case SHAPE_OBOX: text = obox.asText(); break;
    case SHAPE_CIRCLE: text = circle.asText(); break;
    case SHAPE_BALL: text = ball.asText(); break;
    case SHAPE_CAPSULE: text = capsule.asText(); break;
    case SHAPE_TUBE: text = tube.asText(); break;
    case SHAPE_TORUS: text = torus.asText(); break;
    case SHAPE_CONE: text = cone.asText(); break;
    case SHAPE_PYRAMID: text = pyramid.asText(); break;
    case SHAPE_PLANE: text = plane.asText(); break;
    // Returns before the name is added, so an unknown kind gives empty text and not "()".
    default: return Str();
  }
  if (!include_name) return text;
  return Joined(ShapeTypeName(type), '(', text, ')');
}
}  // namespace XN
