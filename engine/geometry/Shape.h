#pragma once
// The tagged shape: a kind code and one storage area shared by the thirteen shape kinds (point,
// edge, rectangle, box, oriented box, circle, ball, capsule, tube, torus, cone, pyramid, plane).
// Only the member the code names is meaningful; every operation reads and changes that member in
// place and does nothing for a kind its table leaves out (and for none, or a code of 14 or more).
// A plain value: copying copies the code and the whole storage area. Any thread, except drawing
// (ShapeDraw.cpp of the graphics folder: main thread only, through the members' draws).
//
// The text form (ShapeText.cpp): the member's text, each number a Flt with three decimals, with
// the kind name around it when asked ("Ball(Radius: 1.000, Pos: 0.000, 2.000, -1.500)").
// The file form (ShapeFile.cpp), little-endian: the version byte 0, the kind byte, then the
// member's fields in order as 32-bit floats (0 to 72 bytes by kind), written one by one.
// Overlap and distance between shapes are in geometry/ShapeCuts.h.
#include "geometry/Box.h"
#include "geometry/Ball.h"
#include "geometry/Capsule.h"
#include "geometry/Circle.h"
#include "geometry/Cone.h"
#include "math/Edge.h"
#include "math/Plane.h"
#include "geometry/Pyramid.h"
#include "geometry/Rect.h"
#include "geometry/Torus.h"
#include "geometry/Tube.h"
#include "math/Matrix.h"

namespace XN {
class Str;
class File;
struct Color;

enum SHAPE_TYPE : UInt {
  SHAPE_NONE,
  SHAPE_POINT,
  SHAPE_EDGE,
  SHAPE_RECT,
  SHAPE_BOX,
  SHAPE_OBOX,
  SHAPE_CIRCLE,
  SHAPE_BALL,
  SHAPE_CAPSULE,
  SHAPE_TUBE,
  SHAPE_TORUS,
  SHAPE_CONE,
  SHAPE_PYRAMID,
  SHAPE_PLANE,
  SHAPE_NUM,  // codes from here on name no kind
};

// "Point", "Edge", "Rectangle", "Box", "OrientedBox", "Circle", "Ball", "Capsule", "Tube",
// "Torus", "Cone", "Pyramid", "Plane"; the empty text for none and codes of 14 or more.
const Char *ShapeTypeName(SHAPE_TYPE type);
// Circle, ball, capsule, tube, torus and cone carry a radius.
constexpr Bool ShapeTypeHasRadius(SHAPE_TYPE type) { return type >= SHAPE_CIRCLE && type <= SHAPE_CONE; }
constexpr Bool ShapeTypeIs2D(SHAPE_TYPE type) { return type == SHAPE_RECT || type == SHAPE_CIRCLE; }
// The size of the kind's member in the file form (0 for none and unknown codes).
Int ShapeTypeBytes(SHAPE_TYPE type);

struct Shape {
  SHAPE_TYPE type;
  union {
    Vec point;
    Edge edge;
    Rect rect;
    Box box;
    OBox obox;
    Circle circle;
    Ball ball;
    Capsule capsule;
    Tube tube;
    Torus torus;
    Cone cone;
    Pyramid pyramid;
    Plane plane;
    Byte bytes[sizeof(OBox)];  // the storage area as bytes (the file form copies fields through it)
  };

  Shape() : type(SHAPE_NONE) {}
  explicit Shape(const Vec &v) : type(SHAPE_POINT), point(v) {}
  explicit Shape(const Edge &e) : type(SHAPE_EDGE), edge(e) {}
  explicit Shape(const Rect &r) : type(SHAPE_RECT), rect(r) {}
  explicit Shape(const Box &b) : type(SHAPE_BOX), box(b) {}
  explicit Shape(const OBox &o) : type(SHAPE_OBOX), obox(o) {}
  explicit Shape(const Circle &c) : type(SHAPE_CIRCLE), circle(c) {}
  explicit Shape(const Ball &b) : type(SHAPE_BALL), ball(b) {}
  explicit Shape(const Capsule &c) : type(SHAPE_CAPSULE), capsule(c) {}
  explicit Shape(const Tube &t) : type(SHAPE_TUBE), tube(t) {}
  explicit Shape(const Torus &t) : type(SHAPE_TORUS), torus(t) {}
  explicit Shape(const Cone &c) : type(SHAPE_CONE), cone(c) {}
  explicit Shape(const Pyramid &p) : type(SHAPE_PYRAMID), pyramid(p) {}
  explicit Shape(const Plane &p) : type(SHAPE_PLANE), plane(p) {}

  // Moves by v: points and corners, the oriented box's matrix position, the centres; a
  // rectangle and a circle by (v.x, v.y). A plane never moves.
  Shape &operator+=(const Vec &v);
  Shape &operator-=(const Vec &v);
  // The reference position: the point, the middle of an edge, rectangle or box, the oriented
  // box's centre, the circle's (pos, 0), the pos of the round shapes and the pyramid; (0, 0, 0)
  // for a plane and none.
  Vec pos() const;
  Shape &pos(const Vec &p);  // moves by p - pos()

  // Uniform scale by f (or 1/f, one reciprocal). The vector forms scale points, edges, boxes and
  // rectangles per axis, oriented boxes, capsules and tubes by their own vector rules, and the
  // other kinds uniformly by the mean (s.x + s.y + s.z) * 0.33333334. A plane never scales.
  Shape &operator*=(Flt f);
  Shape &operator/=(Flt f);
  Shape &scale(const Vec &s);
  Shape &operator/=(const Vec &s);
  // The member's transform (an oriented box through OBox::mul, normalized false); rectangles,
  // circles and planes stay.
  Shape &operator*=(const Matrix3 &m);
  Shape &operator*=(const Matrix &m);
  // Reflection in the plane x = 0 (y = 0, z = 0); boxes and rectangles keep min below max.
  Shape &mirrorX();
  Shape &mirrorY();
  Shape &mirrorZ();
  // Grows rectangles, boxes and oriented boxes on all sides, the radius of circles, balls,
  // capsules and tubes (capsules and tubes also h by 2e), and a torus's tube radius.
  Shape &extend(Flt e);

  // Products with pi in double, rounded to Flt at the end; 0 for the kinds without one.
  Flt area() const;
  Flt volume() const;
  // A frame on the shape (the identity for none); the scaled form multiplies its axes by the
  // shape's extents.
  Matrix asMatrix() const;
  Matrix asMatrixScaled() const;

  void draw(const Color &color, Bool fill) const;
  Str asText(Bool include_name) const;

  // False, with nothing written, for a code of 14 or more; else the file's ok state.
  Bool save(File &f) const;
  // False and none for a version other than 0, a code of 14 or more, or too few bytes.
  Bool load(File &f);
};

static_assert(sizeof(OBox) >= sizeof(Pyramid) && sizeof(Shape) == 4 + sizeof(OBox));

inline Shape operator+(Shape s, const Vec &v) { return s += v; }
inline Shape operator-(Shape s, const Vec &v) { return s -= v; }
inline Shape operator*(Shape s, Flt f) { return s *= f; }
inline Shape operator/(Shape s, Flt f) { return s /= f; }
inline Shape operator*(Shape s, const Vec &v) { return s.scale(v); }
inline Shape operator/(Shape s, const Vec &v) { return s /= v; }
inline Shape operator*(Shape s, const Matrix3 &m) { return s *= m; }
inline Shape operator*(Shape s, const Matrix &m) { return s *= m; }
}  // namespace XN
