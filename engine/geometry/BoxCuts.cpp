/*
 * Answers whether points and boxes touch, overlap or contain one another. For plain boxes and
 * points, the work falls to three shared templates that compare component by component and need
 * each component to pass. A point, or a second oriented box, is first carried into an oriented
 * box's local frame, where that box is axis-aligned. Two oriented boxes thus end in the
 * separating-axis test of a plain box against an oriented one.
 */
#include "geometry/BoxCuts.h"

#include <cmath>

#include "math/Constants.h"

namespace XN {
namespace {
template <typename V> Bool PointIn(const V &p, const V &min, const V &max) {
  return VecTraits<V>::all([](auto lo, auto c) { return lo <= c; }, min, p) && VecTraits<V>::all([](auto c, auto hi) { return c <= hi; }, p, max);
}
// A positive tol lets a gap pass: with tol 0.5, a range ending at 1 meets one starting at 1.4,
// since 1 >= 0.9.
template <typename B> Bool Overlap(const B &a, const B &b, VecComp<decltype(B::min)> tol) {
  using V = decltype(B::min);
  return VecTraits<V>::all([tol](auto a_max, auto b_min) { return a_max >= b_min - tol; }, a.max, b.min) &&
         VecTraits<V>::all([tol](auto a_min, auto b_max) { return a_min <= b_max + tol; }, a.min, b.max);
}
// Compared as the fields stand, so an inverted a can lie within b.
template <typename B> Bool Within(const B &a, const B &b) {
  using V = decltype(B::min);
  return VecTraits<V>::all([](auto lo, auto c) { return lo <= c; }, b.min, a.min) && VecTraits<V>::all([](auto c, auto hi) { return c <= hi; }, a.max, b.max);
}

Flt AxisPart(const Vec &v, Int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
}  // namespace

Bool Cuts(const Vec &point, const Box &box) { return PointIn(point, box.min, box.max); }
Bool Cuts(const VecI &point, const BoxI &box) { return PointIn(point, box.min, box.max); }
Bool Cuts(const Vec &point, const OBox &obox) {
  Vec local = point;
  local.div(obox.matrix, true);
  return Cuts(local, obox.box);
}
Bool Cuts(const Box &a, const Box &b) { return Overlap(a, b, 0.0f); }
Bool Cuts(const BoxD &a, const BoxD &b) { return Overlap(a, b, 0.0); }
Bool Cuts(const BoxI &a, const BoxI &b) { return Overlap(a, b, 0); }
Bool CutsEps(const Box &a, const Box &b) { return Overlap(a, b, EPS); }
Bool CutsEps(const BoxD &a, const BoxD &b) { return Overlap(a, b, EPSD); }
Bool Cuts(const Rect &rect, const Box &box) {
  return box.max.x >= rect.min.x && rect.max.x >= box.min.x && box.max.y >= rect.min.y && rect.max.y >= box.min.y;
}

// Each stage compares the distance between the centres along an axis with the sum of both half
// extents projected onto it. The first axis with a larger distance proves a gap; equality is
// contact and does not separate.
Bool Cuts(const Box &a, const OBox &b) {
  Vec ea = (a.max - a.min) * 0.5f, ca = (a.min + a.max) * 0.5f, eb = (b.box.max - b.box.min) * 0.5f;
  Vec t = b.center() - ca;
  const Vec axis[3] = {b.matrix.x, b.matrix.y, b.matrix.z};
  Vec abs_axis[3] = {axis[0], axis[1], axis[2]};
  for (Vec &v : abs_axis) v.abs();
  // a's axes.
  for (Int c = 0; c < 3; c++)
    if (std::fabs(AxisPart(t, c)) > AxisPart(ea, c) + eb.x * AxisPart(abs_axis[0], c) + eb.y * AxisPart(abs_axis[1], c) + eb.z * AxisPart(abs_axis[2], c)) return false;
  // b's axes.
  for (Int j = 0; j < 3; j++)
    if (std::fabs(Dot(t, axis[j])) > ea.x * abs_axis[j].x + ea.y * abs_axis[j].y + ea.z * abs_axis[j].z + AxisPart(eb, j)) return false;
  // The cross products of a world axis i with b's axis j.
  for (Int i = 0; i < 3; i++) {
    Int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (Int j = 0; j < 3; j++) {
      Int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The cross product stays unnormalised, because dist and reach both scale with its length.
      // For i = 0 it is (0, -axis.z, axis.y), so its dot product with t is t.z*axis.y -
      // t.y*axis.z.
      Flt dist = std::fabs(AxisPart(t, i2) * AxisPart(axis[j], i1) - AxisPart(t, i1) * AxisPart(axis[j], i2));
      // With orthonormal axes, b's axis j1 projects onto this cross product by component i of axis
      // j2, and the other way round, hence the swapped indices.
      Flt reach = AxisPart(ea, i1) * AxisPart(abs_axis[j], i2) + AxisPart(ea, i2) * AxisPart(abs_axis[j], i1) + AxisPart(eb, j1) * AxisPart(abs_axis[j2], i) +
                  AxisPart(eb, j2) * AxisPart(abs_axis[j1], i);
      if (dist > reach) return false;
    }
  }
  return true;
}

Bool Cuts(const OBox &a, const OBox &b) {
  OBox local = b;
  // Only the matrix is replaced; the copied box keeps b's extents, which hold in b's own frame.
  b.matrix.div(a.matrix, local.matrix, true);
  return Cuts(a.box, local);
}

Bool Inside(const Box &a, const Box &b) { return Within(a, b); }
Bool Inside(const BoxD &a, const BoxD &b) { return Within(a, b); }
Bool Inside(const BoxI &a, const BoxI &b) { return Within(a, b); }
}  // namespace XN
