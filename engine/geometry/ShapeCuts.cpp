/*
 * Answers overlap and distance for two tagged shapes by sorting the operands by kind code, folding
 * both codes into one number and switching on it to reach the test of the member types. Sorting
 * first means a pair needs one label instead of two, so a new pair must be listed with its smaller
 * code on the left or it is never reached. The overlap test sends a point operand to a switch of
 * its own, which hands the flat kinds on to the 2-D test. Nothing is kept between calls.
 */
#include "geometry/ShapeCuts.h"

#include <utility>

#include "geometry/BallCuts.h"
#include "geometry/BoxCuts.h"
#include "geometry/BoxDist.h"
#include "geometry/BoxSweep.h"
#include "geometry/CapsuleCuts.h"
#include "geometry/CircleCuts.h"
#include "geometry/EdgeDist.h"
#include "geometry/RectIncludes.h"
#include "geometry/TubeCuts.h"

namespace XN {
namespace {
// A pair of kinds, the smaller code first, as one switch label.
constexpr UInt KindPair(SHAPE_TYPE lo, SHAPE_TYPE hi) { return lo * SHAPE_NUM + hi; }
// Rectangles and circles have no height, so z is dropped: (1, 2, 5) and (1, 2, 0) get the same
// answer against them.
Vec2 PointXY(const Vec &p) { return Vec2(p.x, p.y); }

// The operands with the smaller kind code first; false for codes that name no kind.
Bool Ordered(const Shape *&a, const Shape *&b) {
  // Only the caller's local pointers trade places, the shapes stay untouched; two shapes of one
  // kind keep their order.
  if (a->type > b->type) std::swap(a, b);
  // b now has the larger code, so one check covers both. It also keeps the pair numbers unique: an
  // edge (2) beside a code of 17 would give 2 * 14 + 17 = 45, which is the label of two rectangles
  // (3 * 14 + 3), and the wrong members would be read.
  return b->type < SHAPE_NUM;
}
}  // namespace

Flt Dist(const Vec &point, const Edge &edge) { return DistPointEdge(point, edge.p[0], edge.p[1]); }
Flt Dist(const Capsule &capsule, const Plane &plane) { return Dist(capsule, plane.pos, plane.normal); }

Bool Cuts(const Vec2 &point, const Shape &shape) {
  switch (shape.type) {
    case SHAPE_RECT: return RectIncludes(point, shape.rect);
    case SHAPE_CIRCLE: return Cuts(point, shape.circle);
    default: return false;
  }
}

Bool Cuts(const Vec &point, const Shape &shape) {
  switch (shape.type) {
    case SHAPE_RECT:
    // Both flat kinds go through the Vec2 overload, which switches on the kind again, so their
    // point tests are listed in one place.
    case SHAPE_CIRCLE: return Cuts(PointXY(point), shape);
    case SHAPE_BOX: return Cuts(point, shape.box);
    case SHAPE_OBOX: return Cuts(point, shape.obox);
    case SHAPE_BALL: return Cuts(point, shape.ball);
    case SHAPE_CAPSULE: return Cuts(point, shape.capsule);
    case SHAPE_TUBE: return Cuts(point, shape.tube);
    case SHAPE_CONE: return Cuts(point, shape.cone);
    case SHAPE_PYRAMID: return Cuts(point, shape.pyramid);
    case SHAPE_PLANE: return Cuts(point, shape.plane);
    default: return false;
  }
}

Bool Cuts(const Shape &first, const Shape &second) {
  const Shape *a = &first, *b = &second;
  if (!Ordered(a, b)) return false;
  // After the sort a point can be b only beside another point or none. Two points land in the
  // point switch, which has no row for a point, so even equal positions give false.
  if (a->type == SHAPE_POINT) return Cuts(a->point, *b);
  // With none as a the number is just b's code, at most 13, while the smallest label is 2 * 14 + 4
  // = 32, so none falls to the default.
  switch (KindPair(a->type, b->type)) {
    case KindPair(SHAPE_EDGE, SHAPE_BOX): return Cuts(a->edge, b->box);
    case KindPair(SHAPE_EDGE, SHAPE_OBOX): return Cuts(a->edge, b->obox);
    case KindPair(SHAPE_EDGE, SHAPE_BALL): return Cuts(a->edge, b->ball);
    case KindPair(SHAPE_EDGE, SHAPE_CAPSULE): return Cuts(a->edge, b->capsule);
    case KindPair(SHAPE_EDGE, SHAPE_TUBE): return Cuts(a->edge, b->tube);
    case KindPair(SHAPE_RECT, SHAPE_RECT): return RectsOverlap(a->rect, b->rect);
    case KindPair(SHAPE_RECT, SHAPE_BOX): return Cuts(a->rect, b->box);
    case KindPair(SHAPE_RECT, SHAPE_CIRCLE): return Cuts(a->rect, b->circle);
    case KindPair(SHAPE_BOX, SHAPE_BOX): return Cuts(a->box, b->box);
    case KindPair(SHAPE_BOX, SHAPE_OBOX): return Cuts(a->box, b->obox);
    case KindPair(SHAPE_BOX, SHAPE_BALL): return Cuts(a->box, b->ball);
    case KindPair(SHAPE_BOX, SHAPE_CAPSULE): return Cuts(a->box, b->capsule);
    case KindPair(SHAPE_OBOX, SHAPE_OBOX): return Cuts(a->obox, b->obox);
    case KindPair(SHAPE_OBOX, SHAPE_BALL): return Cuts(a->obox, b->ball);
    case KindPair(SHAPE_OBOX, SHAPE_CAPSULE): return Cuts(a->obox, b->capsule);
    case KindPair(SHAPE_CIRCLE, SHAPE_CIRCLE): return Cuts(a->circle, b->circle);
    case KindPair(SHAPE_BALL, SHAPE_BALL): return Cuts(a->ball, b->ball);
    case KindPair(SHAPE_BALL, SHAPE_CAPSULE): return Cuts(a->ball, b->capsule);
    case KindPair(SHAPE_CAPSULE, SHAPE_CAPSULE): return Cuts(a->capsule, b->capsule);
    default: return false;
  }
}

// Uses the same sort and numbering as the overlap test, but points stay in this table. The two
// tables list different pairs: two edges have a distance but no overlap test, two oriented boxes
// the reverse. Adding a pair to one does not add it to the other.
Flt Dist(const Shape &first, const Shape &second) {
  const Shape *a = &first, *b = &second;
  if (!Ordered(a, b)) return 0;
  switch (KindPair(a->type, b->type)) {
    case KindPair(SHAPE_POINT, SHAPE_POINT): return Dist(a->point, b->point);
    case KindPair(SHAPE_POINT, SHAPE_EDGE): return Dist(a->point, b->edge);
    case KindPair(SHAPE_POINT, SHAPE_RECT): return DistPointRect(PointXY(a->point), b->rect);
    case KindPair(SHAPE_POINT, SHAPE_BOX): return Dist(a->point, b->box);
    case KindPair(SHAPE_POINT, SHAPE_OBOX): return Dist(a->point, b->obox);
    case KindPair(SHAPE_POINT, SHAPE_CIRCLE): return Dist(PointXY(a->point), b->circle);
    case KindPair(SHAPE_POINT, SHAPE_BALL): return Dist(a->point, b->ball);
    case KindPair(SHAPE_POINT, SHAPE_CAPSULE): return Dist(a->point, b->capsule);
    // Plane is the largest code, so it is b in every supported plane pair, and the sign follows
    // its normal whichever way round the caller passed the operands.
    case KindPair(SHAPE_POINT, SHAPE_PLANE): return DistPointPlane(a->point, b->plane.pos, b->plane.normal);
    case KindPair(SHAPE_EDGE, SHAPE_EDGE): return Dist(a->edge, b->edge);
    case KindPair(SHAPE_EDGE, SHAPE_BOX): return Dist(a->edge, b->box);
    case KindPair(SHAPE_EDGE, SHAPE_OBOX): return Dist(a->edge, b->obox);
    case KindPair(SHAPE_EDGE, SHAPE_BALL): return Dist(a->edge, b->ball);
    case KindPair(SHAPE_EDGE, SHAPE_CAPSULE): return Dist(a->edge, b->capsule);
    case KindPair(SHAPE_EDGE, SHAPE_PLANE): return Dist(a->edge, b->plane);
    case KindPair(SHAPE_RECT, SHAPE_RECT): return DistRectRect(a->rect, b->rect);
    case KindPair(SHAPE_RECT, SHAPE_CIRCLE): return Dist(a->rect, b->circle);
    case KindPair(SHAPE_BOX, SHAPE_BOX): return Dist(a->box, b->box);
    case KindPair(SHAPE_BOX, SHAPE_BALL): return Dist(a->box, b->ball);
    case KindPair(SHAPE_BOX, SHAPE_CAPSULE): return Dist(a->box, b->capsule);
    case KindPair(SHAPE_BOX, SHAPE_PLANE): return Dist(a->box, b->plane);
    case KindPair(SHAPE_OBOX, SHAPE_BALL): return Dist(a->obox, b->ball);
    case KindPair(SHAPE_OBOX, SHAPE_CAPSULE): return Dist(a->obox, b->capsule);
    case KindPair(SHAPE_OBOX, SHAPE_PLANE): return Dist(a->obox, b->plane);
    case KindPair(SHAPE_CIRCLE, SHAPE_CIRCLE): return Dist(a->circle, b->circle);
    case KindPair(SHAPE_BALL, SHAPE_BALL): return Dist(a->ball, b->ball);
    case KindPair(SHAPE_BALL, SHAPE_CAPSULE): return Dist(a->ball, b->capsule);
    case KindPair(SHAPE_BALL, SHAPE_PLANE): return Dist(a->ball, b->plane.pos, b->plane.normal);
    case KindPair(SHAPE_CAPSULE, SHAPE_CAPSULE): return Dist(a->capsule, b->capsule);
    case KindPair(SHAPE_CAPSULE, SHAPE_PLANE): return Dist(a->capsule, b->plane);
    default: return 0;
  }
}
}  // namespace XN
