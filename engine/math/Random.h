#pragma once
// Random: the engine's pseudo-random generator, a 128-bit xorshift128+ state (word 0, then
// word 1; 16 bytes little-endian when saved) and the draws derived from its step. A plain value
// that owns nothing and copies bitwise: a copy continues the same sequence on its own, and a
// generator built from a fixed seed replays the same numbers (drawing code that wants the same
// pattern every frame builds a local one from UIDZero before each use).
//
// The state is never all zero: every way of setting it ends with fix(), which turns the zero
// state into (1, 0). Nothing fails and nothing locks; a generator, GlobalRandom included, is used
// from one thread at a time. Not for secrets: the sequence follows from 16 bytes of state.
//
// The order in which an operation draws is part of its behaviour (it decides which number of
// the sequence lands where) and is stated with each one.
#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct UID;
struct Ball;
struct Box;
struct Capsule;
struct Circle;
struct Cone;
struct OBox;
struct Pyramid;
struct Shape;
struct Edge;
struct Quad;
struct Quad2;
struct Rect;
struct Tri;
struct Tri2;
struct Torus;
struct Tube;
struct Mesh;
struct MeshPart;
struct MeshBase;
class MeshRender;
struct AnimatedSkeleton;

// Curves that shape a draw: they take a Flt in [0, 1] and are expected to return one in [0, 1].
using CurveFunc = Flt (*)(Flt x);
using CurveUserFunc = Flt (*)(Flt x, Ptr user);

struct Random {
  ULong state[2];

  Random() : Random(0, 0) {}
  Random(ULong w0, ULong w1) : state{w0, w1} { fix(); }
  // word 0 = w0 + w1*2^32, word 1 = w2 + w3*2^32.
  Random(UInt w0, UInt w1, UInt w2, UInt w3) : Random(w0 | ULong(w1) << 32, w2 | ULong(w3) << 32) {}
  // The identifier's 16 bytes, byte for byte (UIDZero gives the state (1, 0)).
  explicit Random(const UID &seed);

  void fix();        // a state of all zeros becomes (1, 0)
  void randomize();  // the 16 bytes of a fresh random identifier (UID::randomize)

  // Raw draws, one step each.
  ULong next64();                          // the whole step output
  UInt next() { return UInt(next64()); }   // its low 32 bits
  Bool bit() { return next64() & 1; }      // its lowest bit

  // next() modulo n; 0 without a step for n = 0.
  UInt below(UInt n) { return n ? next() % n : 0; }
  // min + below(max - min + 1) in wrapping 32-bit arithmetic, so range(INT_MIN, INT_MAX), whose
  // count wraps to 0, gives min without a step.
  Int range(Int min, Int max) { return Int(UInt(min) + below(UInt(max) - UInt(min) + 1)); }

  // Uniform in [0, 1] with both ends: next() times the double nearest 1/4294967295, rounded once
  // to Flt. next() = 0 gives 0; the 129 largest values give exactly 1.
  Flt flt();
  Flt flt(Flt max) { return flt() * max; }
  Flt range(Flt min, Flt max) { return min + flt() * (max - min); }

  // Through a curve: curve(flt()), times max, or placed between min and max.
  Flt flt(CurveFunc curve) { return curve(flt()); }
  Flt flt(CurveUserFunc curve, Ptr user) { return curve(flt(), user); }
  Flt flt(Flt max, CurveFunc curve) { return flt(curve) * max; }
  Flt flt(Flt max, CurveUserFunc curve, Ptr user) { return flt(curve, user) * max; }
  Flt range(Flt min, Flt max, CurveFunc curve) { return min + flt(curve) * (max - min); }
  Flt range(Flt min, Flt max, CurveUserFunc curve, Ptr user) { return min + flt(curve, user) * (max - min); }
  // Integers through a curve: with the count c (n, or max - min + 1 wrapping), v = curve(flt())
  // times c truncated; a curve value of 1 gives the last one. A count of 0 gives 0 (or min)
  // without a draw. Curves that leave [0, 1] still give results inside the range: a product
  // below 0 (or NaN) counts as 0, one reaching c as c - 1.
  UInt below(UInt n, CurveFunc curve);
  UInt below(UInt n, CurveUserFunc curve, Ptr user);
  Int range(Int min, Int max, CurveFunc curve);
  Int range(Int min, Int max, CurveUserFunc curve, Ptr user);

  // The same through PowCurve with the given power.
  Flt fltPow(Flt power);
  Flt fltPow(Flt max, Flt power) { return fltPow(power) * max; }
  Flt rangePow(Flt min, Flt max, Flt power) { return min + fltPow(power) * (max - min); }
  UInt belowPow(UInt n, Flt power);
  Int rangePow(Int min, Int max, Flt power);

  // Vectors of flt() components: vec2() and vec() draw x first; the forms with max or with min
  // and max draw the last component first (vec(1) puts the first number into z).
  Vec2 vec2();
  Vec2 vec2(Flt max);
  Vec2 vec2(Flt min, Flt max);
  Vec vec();
  Vec vec(Flt max);
  Vec vec(Flt min, Flt max);

  // A direction at most angle radians from the unit dir (the two-angle form: between min_angle
  // and max_angle). Draws the polar angle (uniform in angle, not in solid angle), then the
  // azimuth. A dir that is not unit gives a result that is not unit either.
  Vec dir(const Vec &dir, Flt angle);
  Vec dir(const Vec &dir, Flt min_angle, Flt max_angle);

  // A point of the ball's surface with the unit height y in [y_min, y_max] (the zone's heights
  // on a ball of radius 1 at the origin): draws the azimuth, then y uniformly, so the point is
  // uniform over the zone's area; -1 and 1 give the whole sphere.
  Vec pointOnBall(const Ball &ball, Flt y_min, Flt y_max);

  // Points inside a shape (inside true: its area or volume) or on its outline or surface, drawn
  // only through flt() in the order given (geometry/RandomPointFlat.cpp, RandomPointSolid.cpp).
  // Degenerate shapes give degenerate points; an outline without length gives p[0].
  //   Rect     inside: x, then y. Outline: one draw times the perimeter walked bottom, top,
  //            left, right (a side takes t when t fits it; the right side takes the rest).
  //   Tri2/Tri inside: two draws a, c (both replaced by 1 - a, 1 - c when a + c > 1) give
  //            p0 + (p1 - p0)*a + (p2 - p0)*c. Outline: one draw times the perimeter walked
  //            over the sides from p0; a side takes the rest when it is strictly longer.
  //   Quad2/Quad inside: triangle (p0, p1, p3) when its area is at least the first draw times
  //            the whole area, else (p1, p2, p3); then that triangle's interior point. Outline
  //            as the triangle's, over four sides.
  //   Edge     p0 + (p1 - p0)*flt().
  //   Box      inside: x, y, z. Surface: one draw times the whole area picks the face in the
  //            order x min, x max, y min, y max, z min (a face takes t up to its area), z max
  //            taking the rest; then the face's later free axis, then its earlier one.
  //   OBox     the Box point of its box, times its matrix.
  //   Ball     the azimuth, the height 2*flt() - 1 (uniform over the sphere), then, inside
  //            only, the distance Cbrt(flt())*r.
  //   Capsule  one draw times the whole volume (area) picks the cylinder when it reaches the two
  //            caps' share: then the azimuth, inside only the distance SqrtS(flt())*r, then the
  //            axial place, uniform over the cylinder's height (never its end discs). Otherwise
  //            the Ball point of radius r at the origin, moved to the cap on its side of the
  //            middle (a capsule of h = 2r is all caps).
  //   Circle   the angle, then, inside only, the distance SqrtS(flt())*r.
  //   Tube     the azimuth, inside only the distance SqrtS(flt())*r, then the axial place
  //            uniform over h (the surface is the side only, never the end discs).
  //   Torus    the tube angle, inside only the distance SqrtS(flt())*r, then the angle around
  //            the axis (both angles uniform: surface points are denser on the inner side).
  //   Cone     inside: the height fraction (uniform over the volume), the angle, the distance.
  //            Surface: one draw times the whole area picks the low disc, the high disc or the
  //            side; a disc takes the angle and distance, the side its height fraction
  //            (uniform over its area) and the angle.
  //   Pyramid  inside: the depth Cbrt(flt())*h from the apex, then the base's two axes.
  //            Surface: one draw times the whole area picks the base (reusing that draw for
  //            one axis) or a side, chosen by next() % 4, and that side's interior point.
  Vec2 point(const Rect &rect, Bool inside);
  Vec2 point(const Tri2 &tri, Bool inside);
  Vec2 point(const Quad2 &quad, Bool inside);
  Vec point(const Edge &edge);
  Vec point(const Tri &tri, Bool inside);
  Vec point(const Quad &quad, Bool inside);
  Vec point(const Box &box, Bool inside);
  Vec point(const OBox &obox, Bool inside);
  Vec point(const Ball &ball, Bool inside);
  Vec point(const Capsule &capsule, Bool inside);
  Vec2 point(const Circle &circle, Bool inside);
  Vec point(const Tube &tube, Bool inside);
  Vec point(const Torus &torus, Bool inside);
  Vec point(const Cone &cone, Bool inside);
  Vec point(const Pyramid &pyramid, Bool inside);
  // The sampler of the shape's kind (rectangle and circle points at z 0; the edge ignores
  // inside); a point shape is its own sample, and none, a plane or an unknown code give
  // (0, 0, 0); those draw nothing (geometry/RandomPointShape.cpp).
  Vec point(const Shape &shape, Bool inside);

  // A point on a mesh's surface, in the pose of skeleton when one is given (mesh/RandomPointMesh.cpp,
  // so this layer includes nothing of the meshes). A face is chosen uniformly by its index, not
  // by its area, then the point uniformly inside it (the Tri or Quad interior point above).
  //   Mesh      with no parts (0, 0, 0) and no draw; else part below(parts) on this generator,
  //             then the part's point.
  //   MeshPart  the MeshBase form when its base has triangles or quads, else the MeshRender form.
  //   MeshBase  face GlobalRandom.below(triangles + quads), triangles first, and its interior
  //             point on GlobalRandom, whatever generator this is. Each corner is skinned by the
  //             matrix of its vertex's bone when a skeleton is given and the base has bone
  //             indexes and weights: the bone byte under the largest weight (the lower one of a
  //             tie), 0 or a number past the skeleton's bones giving the root. No faces or
  //             positions, or a face naming a vertex outside the vertices: (0, 0, 0) (the last
  //             after the draw of the face).
  //   MeshRender  the same on a triangle of the buffers, locked for reading (main thread): bone
  //             bytes go through the table of the bone split whose triangles hold the face (a
  //             face no split covers keeps its bytes). No triangles, no positions, a buffer that
  //             cannot be locked or an index outside the vertices: (0, 0, 0), both buffers
  //             unlocked again.
  Vec point(const Mesh &mesh, const AnimatedSkeleton *skeleton = nullptr);
  Vec point(const MeshPart &part, const AnimatedSkeleton *skeleton = nullptr);
  Vec point(const MeshBase &base, const AnimatedSkeleton *skeleton = nullptr);
  Vec point(const MeshRender &render, const AnimatedSkeleton *skeleton = nullptr);
};

// The curve of the power forms: Pow(x, power) for power >= 1 (leaning toward 0), otherwise
// 1 - Pow(1 - x, 1/power) (leaning toward 1; a NaN power takes this branch too). Power 1 gives x.
Flt PowCurve(Flt x, Flt power);

// The generator shared by everything that does not need a sequence of its own, seeded from the
// system's random source among the first static initialisers, before any engine global that
// could draw from it and before the program's entry.
extern Random GlobalRandom;
}  // namespace XN
