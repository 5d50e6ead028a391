#pragma once
// What the vector types share, written once for all of them. Each vector type lists its
// components in field order with a VecTraits specialisation (a VecLayout of its component type
// and members) and takes its member operations from VecOps<itself, component type>.
//
// Free functions over that description: the arithmetic operators (+, -, *, / component-wise and
// with a scalar, unary -) and Dot for the float, double and integer vectors, exact equality for
// the float and double ones, and v*m for a frame m. Sums add left to right in field order:
// Dot(a, b) = a.x*b.x + a.y*b.y + a.z*b.z.
#include <concepts>
#include <type_traits>

#include "base/Types.h"
#include "math/ScalarMath.h"

namespace XN {
class Str;

template <typename V> struct VecTraits {};

template <typename C, auto... Member> struct VecLayout {
  using Comp = C;
  static constexpr Int count = sizeof...(Member);

  // f(v.c, w.c...) for the one component c that M names.
  template <auto M, typename F, typename V, typename... W> static constexpr decltype(auto) at(F &f, V &v, const W &...w) {
    return f(v.*M, w.*M...);
  }
  // f on every component in field order.
  template <typename F, typename V, typename... W> static constexpr void each(F &&f, V &v, const W &...w) {
    (at<Member>(f, v, w...), ...);
  }
  // The vector of f's results.
  template <typename F, typename V, typename... W> static constexpr V map(F &&f, const V &v, const W &...w) {
    return V(at<Member>(f, v, w...)...);
  }
  // f(a.x, b.x) + f(a.y, b.y) + ..., added left to right.
  template <typename F, typename V> static constexpr auto sum(F &&f, const V &a, const V &b) { return (... + at<Member>(f, a, b)); }
  template <typename F, typename V> static constexpr Bool all(F &&f, const V &a, const V &b) { return (... && at<Member>(f, a, b)); }
  // The first f(a.c, b.c) that is not 0, in field order; 0 when there is none.
  template <typename F, typename V> static constexpr Int first(F &&f, const V &a, const V &b) {
    Int r = 0;
    (void)(... || ((r = at<Member>(f, a, b)) != 0));
    return r;
  }
  // The index of the first component for which f is true, or -1.
  template <typename F, typename V> static constexpr Int find(F &&f, const V &v) {
    Int i = 0;
    return (... || (at<Member>(f, v) ? true : (i++, false))) ? i : -1;
  }
};

template <typename V> using VecComp = typename VecTraits<V>::Comp;
template <typename V> concept Vector = requires { typename VecTraits<V>::Comp; };
template <typename V> concept ArithVector = Vector<V> && (RealScalar<VecComp<V>> || std::same_as<VecComp<V>, Int>);
template <typename V> concept RealVector = Vector<V> && RealScalar<VecComp<V>>;
template <Vector V> constexpr Int VecCount = VecTraits<V>::count;

// M is a frame whose axes are 3-D vectors of V's component type and V a 2-D or 3-D vector:
// Matrix3 or Matrix for Vec2 and Vec, MatrixD3 or MatrixD for VecD2 and VecD. The affine frames
// also have a position.
template <typename M> using FrameRow = std::remove_cvref_t<decltype(M::x)>;
template <typename M, typename V> concept FrameFor = requires(const M &m) {
  m.x;
  m.y;
  m.z;
} && RealVector<FrameRow<M>> && VecCount<FrameRow<M>> == 3 && std::same_as<VecComp<FrameRow<M>>, VecComp<V>> &&
                                   (VecCount<V> == 2 || VecCount<V> == 3);
template <typename M> concept AffineFrame = requires(const M &m) { m.pos; };

// B is a rectangle or box of V corners: min then max.
template <typename B, typename V> concept BoundsOf = std::same_as<decltype(B::min), V> && std::same_as<decltype(B::max), V>;

template <ArithVector V> constexpr V operator+(const V &a, const V &b) {
  return VecTraits<V>::map([](auto p, auto q) { return p + q; }, a, b);
}
template <ArithVector V> constexpr V operator-(const V &a, const V &b) {
  return VecTraits<V>::map([](auto p, auto q) { return p - q; }, a, b);
}
template <ArithVector V> constexpr V operator*(const V &a, const V &b) {
  return VecTraits<V>::map([](auto p, auto q) { return p * q; }, a, b);
}
template <ArithVector V> constexpr V operator/(const V &a, const V &b) {
  return VecTraits<V>::map([](auto p, auto q) { return p / q; }, a, b);
}
template <ArithVector V> constexpr V operator*(const V &a, VecComp<V> s) {
  return VecTraits<V>::map([s](auto p) { return p * s; }, a);
}
template <ArithVector V> constexpr V operator*(VecComp<V> s, const V &a) {
  return VecTraits<V>::map([s](auto p) { return s * p; }, a);
}
template <ArithVector V> constexpr V operator/(const V &a, VecComp<V> s) {
  return VecTraits<V>::map([s](auto p) { return p / s; }, a);
}
template <ArithVector V> constexpr V operator-(const V &a) {
  return VecTraits<V>::map([](auto p) { return -p; }, a);
}
template <ArithVector V> constexpr V &operator+=(V &a, const V &b) { return a = a + b; }
template <ArithVector V> constexpr V &operator-=(V &a, const V &b) { return a = a - b; }
template <ArithVector V> constexpr V &operator*=(V &a, const V &b) { return a = a * b; }
template <ArithVector V> constexpr V &operator/=(V &a, const V &b) { return a = a / b; }
template <ArithVector V> constexpr V &operator*=(V &a, VecComp<V> s) { return a = a * s; }
template <ArithVector V> constexpr V &operator/=(V &a, VecComp<V> s) { return a = a / s; }

template <ArithVector V> constexpr VecComp<V> Dot(const V &a, const V &b) {
  return VecTraits<V>::sum([](auto p, auto q) { return p * q; }, a, b);
}

// Exact equality of every component; a NaN component is never equal, so a vector holding a NaN
// is unequal to itself. != is its negation.
template <RealVector V> constexpr Bool operator==(const V &a, const V &b) {
  return VecTraits<V>::all([](auto p, auto q) { return p == q; }, a, b);
}

// Member operations; each changes the vector in place and returns it unless it says otherwise.
template <typename V, typename C> struct VecOps {
 private:
  using Traits = VecTraits<V>;

 public:
  static constexpr Bool arith = RealScalar<C> || std::same_as<C, Int>;

  // Float components lose their sign bit (-0 becomes +0, a NaN stays NaN); negative integers
  // are negated (the most negative Int stays as it is).
  V &abs()
    requires arith
  {
    each([](C &c) {
      if constexpr (RealScalar<C>)
        c = std::fabs(c);
      else if (c < 0)
        c = C(0u - UInt(c));
    });
    return self();
  }
  // Float components get their sign bit flipped (0 becomes -0); integers are negated.
  V &negate()
    requires arith
  {
    each([](C &c) {
      if constexpr (RealScalar<C>)
        c = -c;
      else
        c = C(0u - UInt(c));
    });
    return self();
  }
  // Each component into [0, 1]: 1 or more gives 1, 0 or less gives 0, a NaN stays.
  V &sat()
    requires arith
  {
    each([](C &c) { c = c >= 1 ? C(1) : c <= 0 ? C(0) : c; });
    return self();
  }
  // Square root of the sum of squares: Flt for float and integer vectors (the integer sum is
  // made in Int, wrapping where it overflows, then converted), Dbl for double ones.
  auto length() const
    requires arith
  {
    if constexpr (RealScalar<C>)
      return std::sqrt(Dot(self(), self()));
    else
      return std::sqrt(Flt(Int(Traits::sum([](C p, C) { return UInt(p) * UInt(p); }, self(), self()))));
  }
  // Scales to unit length and returns the length it had. A vector of squared length exactly 0
  // stays as it is and gives 0; very short vectors are still normalised. The 4-component forms
  // divide by the length, the others multiply by its reciprocal.
  C normalize()
    requires RealScalar<C>
  {
    C length2 = Dot(self(), self());
    if (length2 == 0) return 0;
    C length = std::sqrt(length2);
    if constexpr (Traits::count == 4)
      self() /= length;
    else
      self() *= 1 / length;
    return length;
  }
  // Scales to the given length (a negative one reverses the direction) and returns the length it
  // had; a zero vector stays zero and gives 0.
  // Members limited to some component counts read the count through a defaulted template
  // parameter, so it is looked up only when the member is used, after the vector's layout
  // description exists (the layout is declared after the vector, which derives from this).
  template <typename U = V>
  C setLength(C length)
    requires RealScalar<C> && (VecTraits<U>::count < 4)
  {
    C length2 = Dot(self(), self());
    if (length2 == 0) return 0;
    C old = std::sqrt(length2);
    self() *= length / old;
    return old;
  }
  // Shortens to max when the vector is longer (max is not negative).
  template <typename U = V>
  V &clampLength(C max)
    requires RealScalar<C> && (VecTraits<U>::count < 4)
  {
    C length2 = Dot(self(), self());
    if (length2 > max * max) self() *= max / std::sqrt(length2);
    return self();
  }
  // Normalises when the vector is longer than 1.
  template <typename U = V>
  V &clampUnit()
    requires RealScalar<C> && (VecTraits<U>::count < 4)
  {
    C length2 = Dot(self(), self());
    if (length2 > 1) self() *= 1 / std::sqrt(length2);
    return self();
  }
  // Per axis a component below min becomes min, else one above max becomes max (so with min
  // above max a component below min gets min and any other max). For Vec2 in a Rect, VecI2 in
  // a RectI, Vec in a Box, VecI in a BoxI.
  template <BoundsOf<V> B> V &clamp(const B &bounds) {
    each([](C &c, C min, C max) { c = c < min ? min : c > max ? max : c; }, bounds.min, bounds.max);
    return self();
  }
  // Into an OBox (a Box in the local space of a Matrix): with d = point - matrix.pos taken once,
  // per axis a of the matrix in the order x, y, z, t = Dot(d, a) below box.min moves the point by
  // a*(min - t), above box.max by -a*(t - max). The axes are not divided by their lengths, so
  // this is the nearest point in the box for orthonormal matrices.
  template <typename O>
    requires BoundsOf<decltype(O::box), V> && FrameFor<decltype(O::matrix), V>
  V &clamp(const O &obox) {
    V &v = self();
    const V d = v - obox.matrix.pos;
    auto axis = [&](const V &a, C min, C max) {
      C t = Dot(d, a);
      if (t < min)
        v += a * (min - t);
      else if (t > max)
        v += -a * (t - max);
    };
    axis(obox.matrix.x, obox.box.min.x, obox.box.max.x);
    axis(obox.matrix.y, obox.box.min.y, obox.box.max.y);
    axis(obox.matrix.z, obox.box.min.z, obox.box.max.z);
    return v;
  }

  // v = v.x*m.x + v.y*m.y + v.z*m.z (+ m.pos for an affine frame). The 2-D forms use the x and
  // y parts of m.x and m.y (and of m.pos): (x*m.x.x + y*m.y.x, x*m.x.y + y*m.y.y).
  template <typename M>
    requires FrameFor<M, V>
  V &operator*=(const M &m) {
    V &v = self();
    if constexpr (Traits::count == 3) {
      v = m.x * v.x + m.y * v.y + m.z * v.z;
      if constexpr (AffineFrame<M>) v += m.pos;
    } else {
      v = V(v.x * m.x.x + v.y * m.y.x, v.x * m.x.y + v.y * m.y.y);
      if constexpr (AffineFrame<M>) v += V(m.pos.x, m.pos.y);
    }
    return v;
  }
  // The inverse of an orthogonal frame: an affine frame's position is subtracted first, then
  // v = (Dot(v, m.x), Dot(v, m.y), Dot(v, m.z)), each divided by its axis' squared length unless
  // normalized (which undoes axis scaling). The 2-D forms work on (x, y, 0) and give x and y.
  template <typename M>
    requires FrameFor<M, V>
  V &div(const M &m, Bool normalized) {
    using Row = FrameRow<M>;
    V &v = self();
    Row d;
    if constexpr (Traits::count == 3)
      d = v;
    else
      d = Row(v.x, v.y, 0);
    if constexpr (AffineFrame<M>) d -= m.pos;
    v.x = Dot(d, m.x);
    v.y = Dot(d, m.y);
    if constexpr (Traits::count == 3) v.z = Dot(d, m.z);
    if (!normalized) {
      v.x /= Dot(m.x, m.x);
      v.y /= Dot(m.y, m.y);
      if constexpr (Traits::count == 3) v.z /= Dot(m.z, m.z);
    }
    return v;
  }

  // (x, y, z) becomes (-x, z, -y): a point of a right-handed frame with z up into the engine's
  // left-handed frame with y up.
  template <typename U = V>
  V &changeHandedness()
    requires RealScalar<C> && (VecTraits<U>::count == 3)
  {
    V &v = self();
    v = V(-v.x, v.z, -v.y);
    return v;
  }
  // Multiplied by the frame's axes, then set back to the length it had (a zero vector stays zero).
  template <typename M>
    requires RealScalar<C> && FrameFor<M, V> && (!AffineFrame<M>)
  V &mulKeepLength(const M &m) {
    V &v = self();
    C length = v.length();
    v *= m;
    v.setLength(length);
    return v;
  }

  // A counter-clockwise turn: (x*c - y*s, x*s + y*c) with s and c the sine and cosine of the
  // angle, or given.
  template <typename U = V>
  V &rotate(C angle)
    requires std::same_as<C, Flt> && (VecTraits<U>::count == 2)
  {
    C s, c;
    SinCos(s, c, angle);
    return rotateSinCos(s, c);
  }
  template <typename U = V>
  V &rotateSinCos(C sin, C cos)
    requires std::same_as<C, Flt> && (VecTraits<U>::count == 2)
  {
    V &v = self();
    v = V(v.x * cos - v.y * sin, v.x * sin + v.y * cos);
    return v;
  }

  // The last component moves to the front: (x, y, z, w) becomes (w, x, y, z), (x, y, z) becomes
  // (z, x, y). Applied to the vertex indices of a quad it changes the diagonal that splits it.
  template <typename U = V>
  V &rotateOrder()
    requires std::same_as<C, Int> && (VecTraits<U>::count > 2)
  {
    V &v = self();
    if constexpr (Traits::count == 4)
      v = V(v.w, v.x, v.y, v.z);
    else
      v = V(v.z, v.x, v.y);
    return v;
  }

  // The index of the first component equal to value (x is 0), or -1. Bytes are compared
  // zero-extended, so values outside 0..255 are never found.
  Int find(Int value) const
    requires std::same_as<C, Int> || std::same_as<C, Byte>
  {
    return Traits::find([value](C c) { return Int(c) == value; }, self());
  }

  // The components joined by ", ", each widened to Dbl and written by TextDbl with the given
  // precision and no grouping; the largest Int stands for the default, 3 decimals for float
  // vectors and 9 for double ones ((1, 2.5) reads 1.000, 2.500).
  Str asText(Int precision = 2147483647) const
    requires RealScalar<C>;

 private:
  template <typename F, typename... W> void each(F &&f, const W &...w) { Traits::each(f, self(), w...); }
  V &self() { return static_cast<V &>(*this); }
  const V &self() const { return static_cast<const V &>(*this); }
};

// A copy of v transformed by the frame m (see VecOps::operator*=).
template <typename V, typename M>
  requires FrameFor<M, V>
V operator*(V v, const M &m) {
  return v *= m;
}
}  // namespace XN
