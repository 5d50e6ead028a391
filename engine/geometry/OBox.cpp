#include "geometry/Box.h"
#include "geometry/Torus.h"

namespace XN {
namespace {
// Each axis normalised, its old length moved into the box's extent on that axis.
OBox &ScaleIntoBox(OBox &o) {
  Vec *axes[3] = {&o.matrix.x, &o.matrix.y, &o.matrix.z};
  Flt *mins[3] = {&o.box.min.x, &o.box.min.y, &o.box.min.z}, *maxs[3] = {&o.box.max.x, &o.box.max.y, &o.box.max.z};
  for (Int a = 0; a < 3; a++) {
    Flt length = axes[a]->normalize();
    *mins[a] *= length;
    *maxs[a] *= length;
  }
  return o;
}

// The local extents scaled by the lengths of the axes taken through scale (per component), the
// position likewise; the axes stay.
template <typename Scale> OBox &ScaleInWorld(OBox &o, Scale scale) {
  const Vec *axes[3] = {&o.matrix.x, &o.matrix.y, &o.matrix.z};
  Flt *mins[3] = {&o.box.min.x, &o.box.min.y, &o.box.min.z}, *maxs[3] = {&o.box.max.x, &o.box.max.y, &o.box.max.z};
  for (Int a = 0; a < 3; a++) {
    Flt length = scale(*axes[a]).length();
    *mins[a] *= length;
    *maxs[a] *= length;
  }
  o.matrix.pos = scale(o.matrix.pos);
  return o;
}

// Mirrored through the world plane across axis k: the position's k component, the components
// that mix axis k with the others, and the local range on k.
OBox &Mirror(OBox &o, Int k) {
  Vec *axes[3] = {&o.matrix.x, &o.matrix.y, &o.matrix.z};
  auto comp = [](Vec &v, Int c) -> Flt & { return c == 0 ? v.x : c == 1 ? v.y : v.z; };
  comp(o.matrix.pos, k) = -comp(o.matrix.pos, k);
  for (Int a = 0; a < 3; a++)
    for (Int c = 0; c < 3; c++)
      if ((a == k) != (c == k)) comp(*axes[a], c) = -comp(*axes[a], c);
  Flt &min = comp(o.box.min, k), &max = comp(o.box.max, k), old_min = min;
  min = -max;
  max = -old_min;
  return o;
}
}  // namespace

OBox &OBox::from(const Torus &torus) {
  Flt across = torus.R + torus.r;
  box = Box(Vec(-across, -torus.r, -across), Vec(across, torus.r, across));
  matrix.setPosUp(torus.pos, torus.up);
  return *this;
}

OBox &OBox::mul(const Matrix3 &m, Bool normalized) {
  matrix.mul(m, matrix);
  return normalized ? *this : ScaleIntoBox(*this);
}
OBox &OBox::mul(const Matrix &m, Bool normalized) {
  matrix.mul(m, matrix);
  return normalized ? *this : ScaleIntoBox(*this);
}
OBox &OBox::div(const Matrix3 &m, Bool normalized) {
  matrix.div(m, matrix, normalized);
  return normalized ? *this : ScaleIntoBox(*this);
}
OBox &OBox::div(const Matrix &m, Bool normalized) {
  matrix.div(m, matrix, normalized);
  return normalized ? *this : ScaleIntoBox(*this);
}

OBox &OBox::operator*=(const Vec &scale) {
  return ScaleInWorld(*this, [&](const Vec &v) { return v * scale; });
}
OBox &OBox::operator/=(const Vec &scale) {
  return ScaleInWorld(*this, [&](const Vec &v) { return v / scale; });
}
OBox &OBox::operator*=(Flt scale) {
  box.min *= scale;
  box.max *= scale;
  matrix.pos *= scale;
  return *this;
}
OBox &OBox::operator/=(Flt scale) { return *this *= 1 / scale; }
OBox &OBox::extend(Flt e) {
  box.extend(e);
  return *this;
}

OBox &OBox::mirrorX() { return Mirror(*this, 0); }
OBox &OBox::mirrorY() { return Mirror(*this, 1); }
OBox &OBox::mirrorZ() { return Mirror(*this, 2); }

Vec OBox::center() const { return (box.min + box.max) * 0.5f * matrix; }

void OBox::toCorners(Vec (&c)[8]) const {
  Vec d = box.max - box.min, x = matrix.x * d.x, y = matrix.y * d.y, z = matrix.z * d.z;
  c[0] = box.min * matrix;
  c[1] = c[0] + x;
  c[2] = c[0] + y;
  c[4] = c[0] + z;
  c[3] = c[1] + y;
  c[5] = c[1] + z;
  c[6] = c[0] + y + z;
  c[7] = c[1] + y + z;
}
}  // namespace XN
