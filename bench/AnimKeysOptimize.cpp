// Key reduction of a 120-bone animation of 1,000 spline keys per bone (orientations and
// positions, not looping), through Animation::optimize, next to a plain reference under the same
// rule that copies the kept keys without the candidate for every removal attempt and samples
// that copy with the engine's sampler. Both keep the same keys (the engine's counter
// "same_keys" is 1 when the reference ran before it in the same run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "animation/AnimParams.h"
#include "animation/Animation.h"

using namespace XN;

namespace {
constexpr Int OptimizeBones = 120, OptimizeFrames = 1000;
constexpr Flt OptimizeLength = 10, OptimizeEps = 2e-3f;

Animation OptimizeInput() {
  Animation a;
  a.length = OptimizeLength;
  for (Int b = 0; b < OptimizeBones; b++) {
    AnimBone &bone = a.bones.New();
    bone.keys.orns.setNum(OptimizeFrames);
    bone.keys.poss.setNum(OptimizeFrames);
    for (Int k = 0; k < OptimizeFrames; k++) {
      Flt t = OptimizeLength * Flt(k) / (OptimizeFrames - 1), angle = std::sin(t * (0.5f + Flt(b % 7) * 0.1f)) + Flt(b) * 0.01f;
      // Stretches of stillness (which reduce well) between moving ones.
      if (Int(t) % 3 == 1) angle = std::sin(Flt(Int(t)) * (0.5f + Flt(b % 7) * 0.1f)) + Flt(b) * 0.01f;
      bone.keys.orns[k] = {t, Orient(Vec(std::sin(angle), 0, std::cos(angle)), Vec(0, 1, 0))};
      bone.keys.poss[k] = {t, Vec(std::sin(t * 0.3f + Flt(b)), t * 0.05f, 0)};
    }
  }
  return a;
}

Bool RefMatch(const Orient &a, const Orient &b, Flt eps) {
  return (a.dir == b.dir && a.perp == b.perp) || std::min(Dot(a.dir, b.dir), Dot(a.perp, b.perp)) >= std::cos(eps);
}
Bool RefMatch(const Vec &a, const Vec &b, Flt eps) { return a == b || Dot(a - b, a - b) <= eps * eps; }

Mems<AnimKeys::Orn> &RefArray(AnimKeys &k, const AnimKeys::Orn *) { return k.orns; }
Mems<AnimKeys::Pos> &RefArray(AnimKeys &k, const AnimKeys::Pos *) { return k.poss; }
Bool RefSample(const AnimKeys &k, const AnimParams &p, Orient &out) { return k.orn(out, p); }
Bool RefSample(const AnimKeys &k, const AnimParams &p, Vec &out) { return k.pos(out, p); }
const Orient &RefValue(const AnimKeys::Orn &k) { return k.orn; }
const Vec &RefValue(const AnimKeys::Pos &k) { return k.pos; }

// The rule without the window: each attempt samples a fresh copy of the kept keys.
template <typename Key, typename Value> void RefReduce(AnimKeys &keys, Flt eps) {
  const AnimKeys in = keys;
  const Mems<Key> &k = RefArray(const_cast<AnimKeys &>(in), static_cast<const Key *>(nullptr));
  Int n = k.elms();
  std::vector<Int> kept(static_cast<size_t>(n));
  for (Int i = 0; i < n; i++) kept[size_t(i)] = i;
  for (Int c = n - 1; c >= 0 && kept.size() >= 2; c--) {
    AnimKeys trial;
    Mems<Key> &arr = RefArray(trial, static_cast<const Key *>(nullptr));
    for (size_t i = 0; i < kept.size(); i++)
      if (Int(i) != c) arr.New() = k[kept[i]];
    Int size = Int(kept.size()), end = c + 1 < size ? kept[size_t(std::min(c + 2, size - 1))] : n;
    Bool pass = true;
    Value want, got;
    if constexpr (std::is_same_v<Key, AnimKeys::Orn>) {
      Flt ta = c > 0 ? k[c - 1].time : 0;
      if (std::abs(ta - k[c].time) > AnimShortest) {
        Flt t = (ta + k[c].time) / 2;
        RefSample(in, AnimParams(false, false, OptimizeLength, t), want);
        RefSample(trial, AnimParams(false, false, OptimizeLength, t), got);
        pass = RefMatch(got, want, eps);
      }
    }
    for (Int j = c; pass && j < end; j++) {
      RefSample(trial, AnimParams(false, false, OptimizeLength, k[j].time), got);
      if (!RefMatch(got, RefValue(k[j]), eps)) pass = false;
      Flt after = j + 1 < n ? k[j + 1].time : OptimizeLength;
      if (pass && std::abs(after - k[j].time) > AnimShortest) {
        Flt t = (k[j].time + after) / 2;
        RefSample(in, AnimParams(false, false, OptimizeLength, t), want);
        RefSample(trial, AnimParams(false, false, OptimizeLength, t), got);
        if (!RefMatch(got, want, eps)) pass = false;
      }
    }
    if (pass) kept.erase(kept.begin() + c);
  }
  Mems<Key> &out = RefArray(keys, static_cast<const Key *>(nullptr));
  out.setNum(Int(kept.size()));
  for (size_t i = 0; i < kept.size(); i++) out[Int(i)] = k[kept[i]];
}

Bool SameKeptTimes(const Animation &a, const Animation &b) {
  for (Int i = 0; i < a.bones.elms(); i++) {
    const AnimKeys &x = a.bones[i].keys, &y = b.bones[i].keys;
    if (x.orns.elms() != y.orns.elms() || x.poss.elms() != y.poss.elms()) return false;
    for (Int k = 0; k < x.orns.elms(); k++)
      if (x.orns[k].time != y.orns[k].time) return false;
    for (Int k = 0; k < x.poss.elms(); k++)
      if (x.poss[k].time != y.poss[k].time) return false;
  }
  return true;
}

Animation ReferenceOptimized(const Animation &in) {
  Animation out = in;
  for (AnimBone &bone : out.bones) {
    RefReduce<AnimKeys::Orn, Orient>(bone.keys, OptimizeEps);
    RefReduce<AnimKeys::Pos, Vec>(bone.keys, OptimizeEps);
  }
  return out;
}

// The reference runs first (one pass: it takes seconds) and leaves its result for the engine's
// run to compare with.
Animation &ReferenceResult() {
  static Animation result;
  return result;
}

void AnimOptimizeReference(benchmark::State &state) {
  const Animation in = OptimizeInput();
  for (auto _ : state) ReferenceResult() = ReferenceOptimized(in);
  Int kept = 0;
  for (const AnimBone &b : ReferenceResult().bones) kept += b.keys.orns.elms() + b.keys.poss.elms();
  state.counters["kept_keys"] = Dbl(kept);
}
BENCHMARK(AnimOptimizeReference)->Iterations(1)->Unit(benchmark::kMillisecond);

void AnimOptimizeEngine(benchmark::State &state) {
  const Animation in = OptimizeInput();
  Animation out;
  for (auto _ : state) {
    state.PauseTiming();
    out = in;
    state.ResumeTiming();
    out.optimize(OptimizeEps, OptimizeEps, OptimizeEps, false);
  }
  Int kept = 0;
  for (const AnimBone &b : out.bones) kept += b.keys.orns.elms() + b.keys.poss.elms();
  state.counters["kept_keys"] = Dbl(kept);
  if (ReferenceResult().bones.elms()) state.counters["same_keys"] = SameKeptTimes(out, ReferenceResult()) ? 1 : 0;
}
BENCHMARK(AnimOptimizeEngine)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
