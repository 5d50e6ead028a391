#pragma once
// Transforms shared by the bodies built around an axis segment, the capsule and the tube: both
// hold r (the radius), h (the height), pos (the centre) and up (the unit axis), and scale the
// same way. Under a matrix h follows the length the matrix gives the axis, and r the mean length
// of its three axes (not the scale across the axis); under a vector scale h follows the scale
// along the axis and r the mean scale over the two axes across it, and the axis does not turn.
// Pure value operations; any thread.
#include <concepts>

#include "math/Matrix.h"
#include "math/Vec.h"

namespace XN {
template <typename T> struct AxialOps {
  // pos times m (with m's position for a Matrix), up by m's axes only; then up is normalised, h
  // multiplied by its old length and r by the mean axis length of m.
  T &operator*=(const Matrix3 &m) {
    self().pos *= m;
    return mulAxis(m);
  }
  T &operator*=(const Matrix &m) {
    self().pos *= m;
    return mulAxis(m);
  }
  // The frame with y = up (Matrix3::setUp) scaled component-wise by s: h times the length of
  // its y axis, r times the mean length of its x and z axes; pos scaled component-wise, up kept.
  T &scale(const Vec &s) {
    Matrix3 frame;
    frame.setUp(self().up).scale(s);
    self().pos = self().pos * s;
    return scaleAcross(frame);
  }
  // The same with the frame and pos divided component-wise by s.
  T &operator/=(const Vec &s) {
    Matrix3 frame;
    frame.setUp(self().up) /= s;
    self().pos = self().pos / s;
    return scaleAcross(frame);
  }
  // r, h and pos times the factor (or its reciprocal); up kept.
  T &operator*=(Flt f) {
    T &t = self();
    t.r *= f;
    t.h *= f;
    t.pos *= f;
    return t;
  }
  T &operator/=(Flt f) { return *this *= 1 / f; }

 protected:
  T &mulAxis(const Matrix3 &m) {
    T &t = self();
    t.up *= m;
    t.h *= t.up.normalize();
    t.r *= m.avgScale();
    return t;
  }
  // The inverse of mulAxis: up through Vec::div (normalized false), r divided by the mean axis
  // length of m.
  T &divAxis(const Matrix3 &m) {
    T &t = self();
    t.up.div(m, false);
    t.h *= t.up.normalize();
    t.r /= m.avgScale();
    return t;
  }

 private:
  T &scaleAcross(const Matrix3 &frame) {
    T &t = self();
    t.h *= frame.y.length();
    t.r *= (frame.x.length() + frame.z.length()) * 0.5f;
    return t;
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
