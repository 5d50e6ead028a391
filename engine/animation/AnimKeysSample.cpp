// Sampling key arrays at a time: the search, the seam of looping clips and the linear and
// spline interpolations.
#include <cfloat>

#include "animation/AnimKeyBlend.h"
#include "animation/AnimKeys.h"
#include "animation/AnimParams.h"
#include "math/Interpolation.h"
#include "math/VecCompare.h"

namespace XN {
namespace {
// The keys around p.time, n >= 1: true with prev, next and frac when the value lies between two
// keys; false when it is key prev as it is.
// The keys are read through the array's data: every index below is inside it.
template <typename Key> Bool FindSpan(const Key *keys, Int n, const AnimParams &p, Int &prev, Int &next, Flt &frac) {
  Int lo = 0, hi = n;
  if (n == 1) {
    prev = 0;
    return false;
  }
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (p.time < keys[mid].time)
      hi = mid;
    else
      lo = mid + 1;
  }
  prev = lo - 1;
  next = lo;
  if (prev >= 0 && next < n) {
    Flt span = keys[next].time - keys[prev].time;
    if (span == 0) return false;
    frac = (p.time - keys[prev].time) / span;
    return true;
  }
  // Before the first or after the last key: the end key, or across the loop's seam.
  Bool before = prev < 0;
  if (!p.loop) {
    prev = before ? 0 : n - 1;
    return false;
  }
  Flt last = keys[n - 1].time, span = p.length - last + keys[0].time;
  if (span == 0) {
    prev = before ? 0 : n - 1;
    return false;
  }
  prev = n - 1;
  next = 0;
  frac = (p.time - last + (before ? p.length : 0)) / span;
  return true;
}

// Flattened, as it runs for every animated bone of every frame (see updateBoneMatrix).
template <typename Key, typename Value> [[gnu::flatten]] Bool Sample(const Mems<Key> &array, const AnimParams &p, Value &out) {
  const Key *keys = array.data();
  Int n = array.elms(), prev, next;
  Flt frac;
  if (!n) return false;
  if (!FindSpan(keys, n, p, prev, next, frac)) {
    out = KeyValue(keys[prev]);
    return true;
  }
  if (p.linear) {
    out = KeyLinear(KeyValue(keys[prev]), KeyValue(keys[next]), frac);
  } else {
    Int pp, nn;
    if (p.loop) {
      // A last key that repeats the first one a loop later is the same key: look past it.
      pp = (prev - 1 + n) % n;
      if (prev == 0 && Equal(keys[pp].time, keys[0].time + p.length)) pp = n - 2;
      nn = (next + 1) % n;
      if (next == n - 1 && Equal(keys[n - 1].time, keys[nn].time + p.length)) nn = 1;
    } else {
      pp = prev > 0 ? prev - 1 : 0;
      nn = next < n - 1 ? next + 1 : n - 1;
    }
    Vec4 w;
    Lerp4Weights(w, frac);
    out = KeySpline(KeyValue(keys[pp]), KeyValue(keys[prev]), KeyValue(keys[next]), KeyValue(keys[nn]), w);
  }
  KeyRepair(out);
  return true;
}

template <typename Key> void FoldTimes(const Mems<Key> &keys, Flt &min, Flt &max) {
  for (const Key &k : keys) {
    if (k.time < min) min = k.time;
    if (k.time > max) max = k.time;
  }
}
}  // namespace

Bool AnimKeys::orn(Orient &out, const AnimParams &p) const { return Sample(orns, p, out); }
Bool AnimKeys::pos(Vec &out, const AnimParams &p) const { return Sample(poss, p, out); }
Bool AnimKeys::scale(Vec &out, const AnimParams &p) const { return Sample(scales, p, out); }

void AnimKeys::includeTimes(Flt &min, Flt &max) const {
  FoldTimes(orns, min, max);
  FoldTimes(poss, min, max);
  FoldTimes(scales, min, max);
}

Bool AnimKeys::timeRange(Flt &min, Flt &max) const {
  min = FLT_MAX;
  max = -FLT_MAX;
  includeTimes(min, max);
  if (max >= min) return true;
  min = max = 0;
  return false;
}
}  // namespace XN
