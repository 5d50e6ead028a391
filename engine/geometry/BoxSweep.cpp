#include "geometry/BoxSweep.h"

#include "geometry/BoxCuts.h"

namespace XN {
namespace {
constexpr Flt Vec::*const FaceAxes[3] = {&Vec::x, &Vec::y, &Vec::z};

// The fraction of move at which the path from start enters the box through a face: on each
// axis the face start lies at or beyond, when the path moves towards it and its end (start +
// move, or a segment's given end) reaches it, and the other two coordinates there lie in the
// box's ranges. False when no face is entered.
Bool EnteringFace(const Vec &start, const Vec &move, const Vec &end, const Box &box, Flt &frac) {
  for (Int k = 0; k < 3; k++) {
    Flt Vec::*axis = FaceAxes[k];
    const Flt s = start.*axis, m = move.*axis, e = end.*axis;
    Flt face;
    if (s <= box.min.*axis && m > 0 && e >= box.min.*axis)
      face = box.min.*axis;
    else if (s >= box.max.*axis && m < 0 && e <= box.max.*axis)
      face = box.max.*axis;
    else
      continue;
    const Flt t = (face - s) / m;
    Bool within = true;
    for (Int j = 1; j < 3; j++) {
      Flt Vec::*other = FaceAxes[(k + j) % 3];
      Flt c = start.*other + move.*other * t;
      within = within && c >= box.min.*other && c <= box.max.*other;
    }
    if (within) {
      frac = t;
      return true;
    }
  }
  return false;
}
}  // namespace

Bool Cuts(const Edge &edge, const Box &box) {
  if (Cuts(edge.p[0], box) || Cuts(edge.p[1], box)) return true;
  Flt frac;
  return EnteringFace(edge.p[0], edge.p[1] - edge.p[0], edge.p[1], box, frac);
}
Bool Cuts(const Edge &edge, const OBox &obox) {
  Edge local = edge;
  return Cuts(local.div(obox.matrix, true), obox.box);
}

Bool Sweep(const Vec &point, const Vec &move, const Box &box, Flt *hit_frac, Vec *hit_pos) {
  Flt frac = 0;
  if (!Cuts(point, box) && !EnteringFace(point, move, point + move, box, frac)) return false;
  if (hit_frac) *hit_frac = frac;
  if (hit_pos) *hit_pos = point + move * frac;
  return true;
}
Bool Sweep(const Vec &point, const Vec &move, const OBox &obox, Flt *hit_frac, Vec *hit_pos) {
  Vec local_point = point, local_move = move;
  local_point.div(obox.matrix, true);
  local_move.div(static_cast<const Matrix3 &>(obox.matrix), true);
  Flt frac;
  if (!Sweep(local_point, local_move, obox.box, &frac, nullptr)) return false;
  if (hit_frac) *hit_frac = frac;
  if (hit_pos) *hit_pos = point + move * frac;
  return true;
}
}  // namespace XN
