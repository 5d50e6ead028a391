#pragma once
// The fields and transforms shared by the bodies built around an axis segment, the capsule and
// the tube: both hold r (the radius), h (the height), pos (the centre) and up (the unit axis), in
// that order, and scale the same way. Under a matrix h follows the length the matrix gives the axis, and r the mean length
// of its three axes (not the scale across the axis); under a vector scale h follows the scale
// along the axis and r the mean scale over the two axes across it, and the axis does not turn.
// Pure value operations; any thread.
#include <concepts>

#include "math/Matrix.h"
#include "math/Vec.h"

namespace XN {
class Str;

// pos by the whole of m (a point: with m's position for a Matrix), up by m's axes only and then
// normalised; returns up's old length, the scale m gives the axis. Every body placed by a centre
// and an axis turns this way.
template <typename M> Flt TransformAxis(Vec &pos, Vec &up, const M &m) {
  const Matrix3 &axes = m;
  pos *= m;
  up *= axes;
  return up.normalize();
}

template <typename T> struct AxialOps {
  Flt r, h;
  Vec pos, up;

  AxialOps() = default;
  constexpr AxialOps(Flt r, Flt h, const Vec &pos, const Vec &up) : r(r), h(h), pos(pos), up(up) {}

  // TransformAxis, then h times up's old length and r times the mean axis length of m.
  T &operator*=(const Matrix3 &m) { return mulAxis(m); }
  T &operator*=(const Matrix &m) { return mulAxis(m); }
  // The frame with y = up (Matrix3::setUp) scaled component-wise by s: h times the length of
  // its y axis, r times the mean length of its x and z axes; pos scaled component-wise, up kept.
  T &scale(const Vec &s) {
    Matrix3 frame;
    frame.setUp(up).scale(s);
    pos = pos * s;
    return scaleAcross(frame);
  }
  // The same with the frame and pos divided component-wise by s.
  T &operator/=(const Vec &s) {
    Matrix3 frame;
    frame.setUp(up) /= s;
    pos = pos / s;
    return scaleAcross(frame);
  }
  // r, h and pos times the factor (or its reciprocal); up kept.
  T &operator*=(Flt f) {
    r *= f;
    h *= f;
    pos *= f;
    return self();
  }
  T &operator/=(Flt f) { return *this *= 1 / f; }
  // The text form, each number with three decimals (see geometry/Shape.h): "Radius: " r ", Height: " h
  // ", Pos: " pos ", Up: " up (ShapeText.cpp).
  Str asText() const;

 protected:
  // r, pos and up of the segment from -> to (up zero for equal points); h its length.
  T &aroundSegment(Flt radius, const Vec &from, const Vec &to) {
    r = radius;
    pos = (from + to) * 0.5f;
    up = to - from;
    h = up.normalize();
    return self();
  }
  template <typename M> T &mulAxis(const M &m) {
    h *= TransformAxis(pos, up, m);
    r *= static_cast<const Matrix3 &>(m).avgScale();
    return self();
  }
  // The inverse of mulAxis: pos and up through Vec::div (normalized false; pos with m's position
  // for a Matrix), r divided by the mean axis length of m.
  template <typename M> T &divAxis(const M &m) {
    pos.div(m, false);
    up.div(static_cast<const Matrix3 &>(m), false);
    h *= up.normalize();
    r /= static_cast<const Matrix3 &>(m).avgScale();
    return self();
  }

 private:
  T &scaleAcross(const Matrix3 &frame) {
    h *= frame.y.length();
    r *= (frame.x.length() + frame.z.length()) * 0.5f;
    return self();
  }
  T &self() { return static_cast<T &>(*this); }
};

// Changed copies of the bodies above.
template <typename T>
  requires std::derived_from<T, AxialOps<T>>
T operator*(T t, const Matrix3 &m) {
  return t *= m;
}
template <typename T>
  requires std::derived_from<T, AxialOps<T>>
T operator*(T t, const Matrix &m) {
  return t *= m;
}
template <typename T>
  requires std::derived_from<T, AxialOps<T>>
T operator*(T t, Flt f) {
  return t *= f;
}
template <typename T>
  requires std::derived_from<T, AxialOps<T>>
T operator/(T t, Flt f) {
  return t /= f;
}
template <typename T>
  requires std::derived_from<T, AxialOps<T>>
T operator+(T t, const Vec &move) {
  t.pos += move;
  return t;
}
template <typename T>
  requires std::derived_from<T, AxialOps<T>>
T operator-(T t, const Vec &move) {
  t.pos -= move;
  return t;
}
}  // namespace XN
