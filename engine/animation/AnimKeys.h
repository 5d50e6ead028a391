#pragma once
// The keys of one animated bone (or of an animation's root): time-stamped orientations,
// positions and scale offsets, each array in ascending time order (the samplers search them).
// A scale offset s per axis stands for the factor ScaleFactor(s) (1 + s, or 1 / (1 - s) below
// 0), so 0 is unscaled and offsets blend and add linearly. The key records are plain floats in
// the order of their file records (28, 16 and 16 bytes), pinned by the asserts below.
//
// Sampling (AnimKeysSample.cpp) finds the last key at or before the time by binary search and
// interpolates towards the next one, linearly or along the Catmull-Rom spline through the outer
// neighbours. Before the first or after the last key a clip that does not loop holds the end
// key; a looping one interpolates across the seam from the last key to the first. Among keys at
// the same time the later one is taken. Interpolated orientations are made unit and
// perpendicular again. Sampling reads only, allocates nothing and takes no lock.
#include <cstddef>

#include "math/Orient.h"
#include "memory/Mems.h"

namespace XN {
struct AnimParams;
struct Matrix3;

struct AnimKeys {
  struct Orn {
    Flt time;  // seconds
    Orient orn;
  };
  struct Pos {
    Flt time;
    Vec pos;
  };
  struct Scale {
    Flt time;
    Vec scale;  // offsets per axis
  };

  Mems<Orn> orns;
  Mems<Pos> poss;
  Mems<Scale> scales;

  void del() {
    orns.del();
    poss.del();
    scales.del();
  }
  Bool empty() const { return !orns.elms() && !poss.elms() && !scales.elms(); }

  // The value of the orientations (positions, scale offsets) at the parameters' time; false,
  // with out untouched, when that array is empty.
  Bool orn(Orient &out, const AnimParams &p) const;
  Bool pos(Vec &out, const AnimParams &p) const;
  Bool scale(Vec &out, const AnimParams &p) const;
  // Key reduction (AnimKeysOptimize.cpp): removes, from the last key to the first, every key
  // that the curve of the kept keys (linear or spline, looping across length or not) reproduces
  // at the input keys it spans and, for spline keys, at the mid-points between them: an
  // orientation within angle_eps radians (both vectors), a position within the distance pos_eps,
  // a scale offset within scale_eps per axis. A lone position or scale key within its tolerance
  // of zero goes too; a lone orientation stays. A negative or non-finite tolerance leaves its
  // array as it is; a length of 3.5e-5 or less is reduced as not looping. Each array is rebuilt
  // once, in place.
  void optimize(Bool loop, Bool linear, Flt length, Flt angle_eps, Flt pos_eps, Flt scale_eps);

  // Editing (AnimKeysEdit.cpp). scaleTime: every time x s. reverse: every time t becomes
  // length - t, the arrays reversed so they stay ascending. offsetTime: every time t becomes
  // t + offset wrapped into [0, length) (0 when length is 3.5e-5 or less), then sorted. sort:
  // each array by ascending time (equal times in any order). scalePos: positions x s. mirrorX:
  // orientations' and positions' x negated. transform: orientations (not renormalised) and
  // positions times m; scale offsets never change.
  void scaleTime(Flt s);
  void reverse(Flt length);
  void offsetTime(Flt offset, Flt length);
  void sort();
  void scalePos(Flt s);
  void mirrorX();
  void transform(const Matrix3 &m);
  // Keeps [start, end] (swapped when start > end) with times from 0: in each array of two keys
  // or more, a boundary without a key within 0.05 inside it gets the value sampled there (with
  // the clip's loop, linear and length) in place of the nearest key beyond it, and the keys
  // beyond are removed; then the whole set is reduced as spline keys over end - start with
  // tolerances 2e-4.
  void clip(Bool loop, Bool linear, Flt length, Flt start, Flt end);

  // Folds the key times of the three arrays into min and max (start them at FLT_MAX and
  // -FLT_MAX).
  void includeTimes(Flt &min, Flt &max) const;
  // The smallest and largest key time; false with both 0 when there are no keys.
  Bool timeRange(Flt &min, Flt &max) const;
};

static_assert(sizeof(AnimKeys::Orn) == 28 && offsetof(AnimKeys::Orn, orn) == 4);
static_assert(sizeof(AnimKeys::Pos) == 16 && offsetof(AnimKeys::Pos, pos) == 4);
static_assert(sizeof(AnimKeys::Scale) == 16 && offsetof(AnimKeys::Scale, scale) == 4);
}  // namespace XN
