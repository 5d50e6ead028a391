// Editing one key set: time scaling, reversing, offsetting and sorting, position scaling,
// mirroring, transforming and clipping to a span.
#include <algorithm>
#include <cmath>
#include <utility>

#include "animation/AnimKeys.h"
#include "animation/AnimParams.h"
#include "math/Matrix.h"
#include "memory/Sort.h"

namespace XN {
namespace {
constexpr Flt ClipKeyReach = 0.05f;  // a key this near a clip boundary stands for it
constexpr Flt ClipReduceEps = 2e-4f;

// Calls edit(array) for each of the three arrays.
template <typename Edit> void EachKeyArray(AnimKeys &k, Edit edit) {
  edit(k.orns);
  edit(k.poss);
  edit(k.scales);
}

template <typename Key> Int KeyTimeCompare(const Key &a, const Key &b) { return a.time < b.time ? -1 : a.time > b.time ? 1 : 0; }

// The array sampled at t with the clip's parameters (the time wrapped into the length when it
// loops).
void ClipSample(const AnimKeys &k, const AnimParams &p, Mems<AnimKeys::Orn> &, Orient &out) { k.orn(out, p); }
void ClipSample(const AnimKeys &k, const AnimParams &p, Mems<AnimKeys::Pos> &, Vec &out) { k.pos(out, p); }
void ClipSample(const AnimKeys &k, const AnimParams &p, Mems<AnimKeys::Scale> &, Vec &out) { k.scale(out, p); }
Orient &ClipValue(AnimKeys::Orn &k) { return k.orn; }
Vec &ClipValue(AnimKeys::Pos &k) { return k.pos; }
Vec &ClipValue(AnimKeys::Scale &k) { return k.scale; }

AnimParams ClipParams(Bool loop, Bool linear, Flt length, Flt t) {
  AnimParams p(loop && length > AnimShortest, linear, length, t);
  if (p.loop) {
    Flt x = t / length;
    p.time = (x - std::floor(x)) * length;
  }
  return p;
}

// One array clipped to [start, end] (start <= end), its times moved to start at 0; fewer than
// two keys are left as they are.
template <typename Key> void ClipArray(AnimKeys &k, Mems<Key> &array, Bool loop, Bool linear, Flt length, Flt start, Flt end) {
  Int n = array.elms(), after = -1, before = -1;
  if (n < 2) return;
  for (Int i = n - 1; i >= 0; i--) {
    if (array[i].time < start) {
      before = i;
      break;
    }
    if (array[i].time > end) after = i;
  }
  // A boundary with no key near it inside gets one sampled there, in place of the key beyond it.
  if (after >= 0 && (after == 0 || array[after - 1].time < end - ClipKeyReach)) {
    ClipSample(k, ClipParams(loop, linear, length, end), array, ClipValue(array[after]));
    array[after].time = end;
  }
  if (before >= 0 && (before == n - 1 || array[before + 1].time > start + ClipKeyReach)) {
    ClipSample(k, ClipParams(loop, linear, length, start), array, ClipValue(array[before]));
    array[before].time = start;
  }
  Int kept = 0;
  for (Int i = 0; i < n; i++)
    if (array[i].time >= start && array[i].time <= end) {
      array[kept] = array[i];
      array[kept++].time -= start;
    }
  array.setNum(kept);
}
}  // namespace

void AnimKeys::scaleTime(Flt s) {
  EachKeyArray(*this, [s](auto &array) {
    for (auto &key : array) key.time *= s;
  });
}

void AnimKeys::reverse(Flt length) {
  EachKeyArray(*this, [length](auto &array) {
    for (auto &key : array) key.time = length - key.time;
    std::reverse(array.begin(), array.end());
  });
}

void AnimKeys::offsetTime(Flt offset, Flt length) {
  EachKeyArray(*this, [=](auto &array) {
    for (auto &key : array) {
      if (length > AnimShortest) {
        Flt x = (key.time + offset) / length;
        key.time = (x - std::floor(x)) * length;
      } else {
        key.time = 0;  // no span to wrap into
      }
    }
  });
  sort();
}

void AnimKeys::sort() {
  EachKeyArray(*this, [](auto &array) {
    using Key = std::remove_reference_t<decltype(array[0])>;
    Sort(array.data(), array.elms(), Int(sizeof(Key)), KeyTimeCompare<Key>);
  });
}

void AnimKeys::scalePos(Flt s) {
  for (Pos &key : poss) key.pos *= s;
}

void AnimKeys::mirrorX() {
  for (Orn &key : orns) {
    key.orn.dir.x = -key.orn.dir.x;
    key.orn.perp.x = -key.orn.perp.x;
  }
  for (Pos &key : poss) key.pos.x = -key.pos.x;
}

void AnimKeys::transform(const Matrix3 &m) {
  for (Orn &key : orns) key.orn.mul(m, true);
  for (Pos &key : poss) key.pos *= m;
}

void AnimKeys::clip(Bool loop, Bool linear, Flt length, Flt start, Flt end) {
  if (start > end) std::swap(start, end);
  EachKeyArray(*this, [&](auto &array) { ClipArray(*this, array, loop, linear, length, start, end); });
  optimize(loop, false, end - start, ClipReduceEps, ClipReduceEps, ClipReduceEps);
}
}  // namespace XN
