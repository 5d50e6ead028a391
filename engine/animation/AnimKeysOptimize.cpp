// Key reduction: every key that the kept keys reproduce within the tolerances is removed, greedily
// from the last key to the first. A candidate is tested on the curve without it against the
// input keys it spans and, for spline keys, against the input curve at the mid-points between
// them. The kept keys are a list of input indices (inline up to 16384 keys); the array itself
// is rebuilt once at the end, in place.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "animation/AnimKeyBlend.h"
#include "animation/AnimKeys.h"
#include "animation/AnimParams.h"
#include "animation/Animation.h"
#include "math/Interpolation.h"
#include "math/VecCompare.h"
#include "memory/Memt.h"

namespace XN {
namespace {
using KeptKeys = Memt<Int, 16384 * Int(sizeof(Int))>;

// Whether a value of the reduced curve matches the input's: orientations when both vectors turn
// by at most the angle (tol the angle's cosine), positions within the distance, scale offsets
// within tol on every axis. Equal values always match.
Bool ReducedMatch(const AnimKeys::Orn *, const Orient &a, const Orient &b, Flt tol) {
  return (a.dir == b.dir && a.perp == b.perp) || std::min(Dot(a.dir, b.dir), Dot(a.perp, b.perp)) >= tol;
}
Bool ReducedMatch(const AnimKeys::Pos *, const Vec &a, const Vec &b, Flt tol) { return a == b || Dot(a - b, a - b) <= tol * tol; }
Bool ReducedMatch(const AnimKeys::Scale *, const Vec &a, const Vec &b, Flt tol) {
  return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// The input array sampled at p.time.
void ReducedInput(const AnimKeys &in, const AnimParams &p, const AnimKeys::Orn *, Orient &out) { in.orn(out, p); }
void ReducedInput(const AnimKeys &in, const AnimParams &p, const AnimKeys::Pos *, Vec &out) { in.pos(out, p); }
void ReducedInput(const AnimKeys &in, const AnimParams &p, const AnimKeys::Scale *, Vec &out) { in.scale(out, p); }

// One array of in (keys, n >= 2) reduced into kept.
template <typename Key> class KeyReducer {
 public:
  using Value = std::decay_t<decltype(KeyValue(std::declval<const Key &>()))>;

  KeyReducer(const AnimKeys &in, const Key *keys, Int n, Bool loop, Bool linear, Flt length, Flt tol)
      : in_(in), k_(keys), n_(n), loop_(loop), linear_(linear), length_(length), tol_(tol) {}

  void run(KeptKeys &kept) {
    kept.setNum(n_);
    for (Int i = 0; i < n_; i++) kept[i] = i;
    for (Int c = n_ - 1; c >= 0 && kept.elms() >= 2; c--)
      if (removable(kept, c)) kept.remove(c, true);
  }

 private:
  const AnimKeys &in_;
  const Key *k_;
  Int n_;
  Bool loop_, linear_;
  Flt length_, tol_;
  // The reduced curve's window: input indices of the keys around the span.
  Int pp_ = 0, prev_ = 0, next_ = 0, nn_ = 0;

  // A position of the list without the candidate, clamped (or wrapped when looping) into its m
  // entries.
  Int place(Int x, Int m) const { return loop_ ? ((x % m) + m) % m : std::clamp(x, 0, m - 1); }
  static Int without(const KeptKeys &kept, Int c, Int x) { return kept[x + (x >= c ? 1 : 0)]; }

  Bool matches(const Value &a, const Value &b) const { return ReducedMatch(static_cast<const Key *>(nullptr), a, b, tol_); }

  Value reduced(Flt t) const {
    Flt t0 = k_[prev_].time, t1 = k_[next_].time;
    if (t1 < t0) t1 += length_;
    Flt span = t1 - t0, frac = 0;
    if (span > 0) frac = std::clamp(((t >= t0 ? t : t + length_) - t0) / span, Flt(0), Flt(1));
    Value v;
    if (linear_) {
      v = KeyLinear(KeyValue(k_[prev_]), KeyValue(k_[next_]), frac);
    } else {
      Vec4 w;
      Lerp4Weights(w, frac);
      v = KeySpline(KeyValue(k_[pp_]), KeyValue(k_[prev_]), KeyValue(k_[next_]), KeyValue(k_[nn_]), w);
    }
    KeyRepair(v);
    return v;
  }

  Value input(Flt t) const {
    Value v;
    ReducedInput(in_, AnimParams(loop_, linear_, length_, t), static_cast<const Key *>(nullptr), v);
    return v;
  }

  Int inputAt(Int i) const { return loop_ ? ((i % n_) + n_) % n_ : std::clamp(i, 0, n_ - 1); }

  Bool removable(const KeptKeys &kept, Int c) {
    Int size = kept.elms(), m = size - 1;
    Int pp_pos = place(c - 2, m), prev_pos = place(c - 1, m), next_pos = place(c, m), nn_pos = place(c + 1, m);
    pp_ = without(kept, c, pp_pos);
    prev_ = without(kept, c, prev_pos);
    next_ = without(kept, c, next_pos);
    nn_ = without(kept, c, nn_pos);
    Int w = linear_ ? 1 : 2;
    Int end = c + 1 < size ? kept[std::min(c + w, size - 1)] : n_;

    // Spline orientations: the mid-point before the candidate against the input spline there.
    if constexpr (std::is_same_v<Key, AnimKeys::Orn>) {
      if (!linear_) {
        Flt ta = c > 0 ? k_[c - 1].time : loop_ ? k_[n_ - 1].time - length_ : 0;
        if (!Equal(ta, k_[c].time)) {
          Vec4 w4;
          Lerp4Weights(w4, 0.5f);
          Value ref = KeySpline(KeyValue(k_[inputAt(c - 2)]), KeyValue(k_[inputAt(c - 1)]), KeyValue(k_[inputAt(c)]), KeyValue(k_[inputAt(c + 1)]), w4);
          KeyRepair(ref);
          if (!matches(reduced((ta + k_[c].time) / 2), ref)) return false;
        }
      }
    }
    for (Int j = c; j < end; j++) {
      if (j != prev_ && !matches(reduced(k_[j].time), KeyValue(k_[j]))) return false;
      if (!linear_) {
        Flt after = j + 1 < n_ ? k_[j + 1].time : loop_ ? k_[0].time + length_ : length_;
        if (!Equal(k_[j].time, after)) {
          Flt t = (k_[j].time + after) / 2;
          if (!matches(reduced(t), input(t))) return false;
        }
      }
      if (j + 1 == next_) {  // the window moves on to the next span
        pp_ = prev_;
        prev_ = next_;
        next_ = nn_;
        nn_pos = place(nn_pos + 1, m);
        nn_ = without(kept, c, nn_pos);
      }
    }
    return true;
  }
};

// A tolerance that reduces: negative and non-finite ones leave their array as it is.
Bool ReducingTolerance(Flt tol) { return tol >= 0 && std::isfinite(tol); }

// Reduces one array of in; match_tol is the tolerance as the match takes it (the cosine for
// orientations). The input curve is sampled from the array while it is reduced: it changes only
// at the end.
template <typename Key> void ReduceArray(const AnimKeys &in, Mems<Key> &array, Bool loop, Bool linear, Flt length, Flt tol, Flt match_tol) {
  if (!ReducingTolerance(tol) || array.elms() < 2) return;
  KeptKeys kept;
  KeyReducer<Key>(in, array.data(), array.elms(), loop, linear, length, match_tol).run(kept);
  if (kept.elms() == array.elms()) return;
  Key *keys = array.data();
  for (Int i = 0; i < kept.elms(); i++) keys[i] = keys[kept[i]];  // kept[i] >= i: in place
  array.setNum(kept.elms());
}
}  // namespace

void AnimKeys::optimize(Bool loop, Bool linear, Flt length, Flt angle_eps, Flt pos_eps, Flt scale_eps) {
  if (!(length > AnimShortest)) loop = false;  // too short to loop: nothing wraps or divides by it
  ReduceArray(*this, orns, loop, linear, length, angle_eps, std::cos(angle_eps));
  ReduceArray(*this, poss, loop, linear, length, pos_eps, pos_eps);
  ReduceArray(*this, scales, loop, linear, length, scale_eps, scale_eps);
  // A single zero offset does nothing; a single orientation always stays.
  if (poss.elms() == 1 && ReducingTolerance(pos_eps) && Dot(poss[0].pos, poss[0].pos) <= pos_eps * pos_eps) poss.del();
  if (scales.elms() == 1 && ReducingTolerance(scale_eps) && std::abs(scales[0].scale.x) <= scale_eps && std::abs(scales[0].scale.y) <= scale_eps &&
      std::abs(scales[0].scale.z) <= scale_eps)
    scales.del();
}

void Animation::optimize(Flt angle_eps, Flt pos_eps, Flt scale_eps, Bool remove_unused) {
  keys.optimize(loop(), linear(), length, angle_eps, pos_eps, scale_eps);
  for (AnimBone &bone : bones) bone.keys.optimize(loop(), linear(), length, angle_eps, pos_eps, scale_eps);
  if (remove_unused) removeUnusedBones();
}
}  // namespace XN
