// SkelBone geometry: placing a bone on a segment and its transforms.
#include "animation/Skeleton.h"
#include "math/Matrix.h"

namespace XN {
namespace {
// The rule every transform shares: length follows what the transform did to dir, which becomes
// unit again, and perp is made perpendicular to it.
SkelBone &AfterTransform(SkelBone &b) {
  b.length *= b.dir.normalize();
  b.fixPerp();
  return b;
}
}  // namespace

void SkelBone::setFromTo(const Vec &from, const Vec &to) {
  pos = from;
  dir = to - from;
  length = dir.normalize();
  fixPerp();
}

SkelBone &SkelBone::operator*=(const Matrix3 &m) {
  pos *= m;
  dir *= m;
  perp *= m;
  offset *= m;
  shape *= m;
  return AfterTransform(*this);
}

SkelBone &SkelBone::operator*=(const Matrix &m) {
  const Matrix3 &axes = m;
  pos *= m;
  dir *= axes;
  perp *= axes;
  offset *= axes;
  shape *= m;
  return AfterTransform(*this);
}

SkelBone &SkelBone::operator/=(const Matrix3 &m) {
  pos.div(m, false);
  dir.div(m, false);
  perp.div(m, false);
  offset.div(m, false);
  shape /= m;
  return AfterTransform(*this);
}

SkelBone &SkelBone::operator/=(const Matrix &m) {
  const Matrix3 &axes = m;
  pos.div(m, false);
  dir.div(axes, false);
  perp.div(axes, false);
  offset.div(axes, false);
  shape /= m;
  return AfterTransform(*this);
}

SkelBone &SkelBone::scale(const Vec &s) {
  pos = pos * s;
  dir = dir * s;
  perp = perp * s;
  offset = offset * s;
  shape.scale(s);
  return AfterTransform(*this);
}

SkelBone &SkelBone::operator+=(const Vec &v) {
  pos += v;
  shape.pos += v;
  return *this;
}

SkelBone &SkelBone::operator-=(const Vec &v) {
  pos -= v;
  shape.pos -= v;
  return *this;
}

SkelBone &SkelBone::mirrorX() {
  OrientP::mirrorX();
  offset.x = -offset.x;
  return *this;
}

SkelBone &SkelBone::mirrorY() {
  OrientP::mirrorY();
  offset.y = -offset.y;
  return *this;
}

SkelBone &SkelBone::mirrorZ() {
  OrientP::mirrorZ();
  offset.z = -offset.z;
  return *this;
}

SkelBone &SkelBone::rightToLeft() {
  changeHandedness();
  offset.changeHandedness();
  return *this;
}
}  // namespace XN
