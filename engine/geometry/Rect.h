#pragma once
// Rectangles of two corners, min then max, x to the right and y up (max.y is the top edge): Rect
// of Flt and its integer twin RectI, which includes its edges. A rectangle is valid when min <=
// max on both axes; nothing enforces it: the growing operations take the fields as they stand
// and accept negative amounts (shrinking), and a rectangle whose max is below its min on an axis
// is empty. Plain values that own nothing; any thread, except drawing (RectDraw.cpp of the
// graphics folder: main thread only, through VtxInd).
//
// Drawing in screen units: filled or as the one-pixel outline through the centres of its outermost
// pixels (inside the rectangle); a frame of the given width inside it, drawn through the shared
// frame indices (a border wider than half the rectangle makes the inner corners pass each other);
// the whole rectangle shaded from the inside colour within the border to the edge colour at its
// edge; and two-colour gradients across x (left to right) and y (top to bottom).
#include "math/RawValue.h"
#include "math/Vec2.h"

namespace XN {
struct Color;
class Str;
struct RectI;
struct BoxI;
struct Circle;
struct Tri2;
struct Quad2;
struct MeshBase;

// Growth and construction, the same for both rectangle types; every operation changes the
// rectangle in place and returns it. All comparisons are strict: equal values change nothing.
template <typename R, typename V> struct RectOps {
  using Comp = VecComp<V>;

  // min -= v and max += v (per axis, on both axes, or on one).
  R &extend(const V &v) {
    self().min -= v;
    self().max += v;
    return self();
  }
  R &extend(Comp e) { return extend(V(e, e)); }
  R &extend(Comp x, Comp y) { return extend(V(x, y)); }
  R &extendX(Comp e) { return extend(V(e, 0)); }
  R &extendY(Comp e) { return extend(V(0, e)); }
  // min the smaller and max the larger of a and b on each axis: always valid.
  R &from(const V &a, const V &b) {
    self().min = V(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y);
    self().max = V(a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y);
    return self();
  }
  // Each side on its own: a side of r beyond this one's moves it out.
  R &include(const R &r) { return includeX(r.min.x, r.max.x).includeY(r.min.y, r.max.y); }
  // Per axis: a value below min lowers min; only otherwise one above max raises max. On an
  // inverted rectangle (min above max, as set up to collect points) the first value below min
  // therefore sets only min.
  R &include(const V &p) { return includeX(p.x).includeY(p.y); }
  R &includeX(Comp v) { return grow(self().min.x, self().max.x, v); }
  R &includeY(Comp v) { return grow(self().min.y, self().max.y, v); }
  // a below min sets min; independently b above max sets max.
  R &includeX(Comp a, Comp b) { return growRange(self().min.x, self().max.x, a, b); }
  R &includeY(Comp a, Comp b) { return growRange(self().min.y, self().max.y, a, b); }

  // Clipping to r: each side of r inside this one moves it in. The result may be empty (min above
  // max) and is left so.
  R &intersect(const R &r) {
    if (r.min.x > self().min.x) self().min.x = r.min.x;
    if (r.max.x < self().max.x) self().max.x = r.max.x;
    if (r.min.y > self().min.y) self().min.y = r.min.y;
    if (r.max.y < self().max.y) self().max.y = r.max.y;
    return self();
  }
  // turns & 3 quarter turns counter-clockwise about the origin; a sorted rectangle stays sorted.
  R &rotate90(Int turns) {
    const V min = self().min, max = self().max;
    switch (turns & 3) {
      case 1: self().min = V(-max.y, min.x), self().max = V(-min.y, max.x); break;
      case 2: self().min = V(-max.x, -max.y), self().max = V(-min.x, -min.y); break;
      case 3: self().min = V(min.y, -max.x), self().max = V(max.y, -min.x); break;
      default: break;
    }
    return self();
  }

 private:
  R &grow(Comp &min, Comp &max, Comp v) {
    if (v < min)
      min = v;
    else if (v > max)
      max = v;
    return self();
  }
  R &growRange(Comp &min, Comp &max, Comp a, Comp b) {
    if (a < min) min = a;
    if (b > max) max = b;
    return self();
  }
  R &self() { return static_cast<R &>(*this); }
};

struct Rect : RectOps<Rect, Vec2> {
  Vec2 min, max;

  Rect() = default;
  constexpr Rect(const Vec2 &min, const Vec2 &max) : min(min), max(max) {}
  // Construction from other shapes (geometry/RectFrom.cpp): the converted corners, the circle's
  // bounds, the bounds of the points, and r with each axis sorted.
  Rect &fromRectI(const RectI &r);
  Rect &fromCircle(const Circle &c);
  Rect &fromTri2(const Tri2 &t);
  Rect &fromQuad2(const Quad2 &q);
  // The x and y of the mesh's position bounds; the zero rectangle without vertices (defined with
  // the mesh, mesh/MeshBounds.cpp).
  Rect &fromMeshBase(const MeshBase &mesh);
  Rect &setSorted(const Rect &r);
  using RectOps::intersect;
  Rect &intersect(const RectI &r);
  // Swap min and max on one axis.
  Rect &flipX();
  Rect &flipY();
  // The text form, each number with three decimals (see geometry/Shape.h): "Min: " min ", Max: " max.
  Str asText() const;

  void draw(const Color &color, Bool fill) const;
  void drawBorder(const Color &color, Flt border) const;
  void drawShaded(const Color &inside, const Color &edge, Flt border) const;
  void drawColorX(const Color &left, const Color &right) const;
  void drawColorY(const Color &top, const Color &bottom) const;
};

struct RectI : RectOps<RectI, VecI2> {
  VecI2 min, max;

  RectI() = default;
  constexpr RectI(const VecI2 &min, const VecI2 &max) : min(min), max(max) {}
  // The x and y of the box's corners.
  RectI &fromBoxI(const BoxI &box);
};

static_assert(RawValueLayout<Rect, 16>);
static_assert(RawValueLayout<RectI, 16>);
}  // namespace XN
