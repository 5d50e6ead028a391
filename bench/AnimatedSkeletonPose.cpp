// One character per frame: two looping spline animations sampled for every bone, blended half
// and half, and the bone matrices built down the parent chain (AnimatedSkeleton clear, animate
// twice, updateMatrix), for rigs of 60 and 120 bones; next to a plain loop over GLM doing the
// same key search, Catmull-Rom interpolation, orientation repair, bind-to-pose rotation about
// the bone start and parent product. ns_per_key_sample is the frame's time over its
// orientation samples (bones times two).
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "animation/AnimatedSkeleton.h"
#include "animation/Animation.h"
#include "animation/SkelAnim.h"
#include "animation/Skeleton.h"
#include "math/Random.h"

using namespace XN;

namespace {
constexpr Int KeyCount = 31;  // 30 spans over a one-second loop, the last key repeating the first
constexpr Flt CharacterFrameStep = 1.0f / 60;

Orient RandomOrient(Random &rnd) {
  Orient o(Vec(rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), rnd.range(0.5f, 1.0f)), Vec(rnd.range(-0.2f, 0.2f), 1, rnd.range(-0.2f, 0.2f)));
  o.fix();
  return o;
}

// The rig: limbs of nine bones hanging off bone 0, each bone along its own direction.
struct Rig {
  Skeleton skeleton;
  Animation anims[2];
  SkelAnim binds[2];

  explicit Rig(Int bones) {
    Random rnd(7, 9);
    skeleton.bones.setNum(bones);
    for (Int i = 0; i < bones; i++) {
      SkelBone &b = skeleton.bones[i];
      b.setName((std::string("bone") + std::to_string(i)).c_str());
      b.parent = i == 0 ? SkelNoBone : Byte(i % 9 == 1 ? 0 : i - 1);
      static_cast<Orient &>(b) = RandomOrient(rnd);
      b.pos = Vec(rnd.range(-1.0f, 1.0f), rnd.range(0.0f, 2.0f), rnd.range(-1.0f, 1.0f));
    }
    skeleton.sortBones();
    for (Animation &a : anims) {
      a.flags = ANIM_LOOP;
      a.length = 1;
      for (const SkelBone &sb : skeleton.bones) {
        AnimKeys &k = a.getBone(sb.name).keys;
        k.orns.setNum(KeyCount);
        for (Int j = 0; j < KeyCount; j++) k.orns[j] = {Flt(j) / (KeyCount - 1), j == KeyCount - 1 ? k.orns[0].orn : RandomOrient(rnd)};
      }
    }
    for (Int i = 0; i < 2; i++) binds[i].create(skeleton, anims[i]);
  }
};

// The same data as GLM keeps it, in column-vector form.
struct GlmTrack {
  std::vector<Flt> times;
  std::vector<glm::vec3> dirs, perps;
};
struct GlmBone {
  GlmTrack tracks[2];
  glm::mat3 bindInverse, parentBind;  // the bind orientation transposed; the parent's bind orientation
  glm::vec3 bindPos;
  Int parent;  // -1 for the root
};
glm::vec3 GlmVec(const Vec &v) { return glm::vec3(v.x, v.y, v.z); }
glm::mat3 GlmOrient(const Orient &o) { return glm::mat3(GlmVec(Cross(o.perp, o.dir)), GlmVec(o.perp), GlmVec(o.dir)); }

std::vector<GlmBone> GlmRig(const Rig &rig) {
  std::vector<GlmBone> out(size_t(rig.skeleton.bones.elms()));
  for (Int i = 0; i < rig.skeleton.bones.elms(); i++) {
    const SkelBone &sb = rig.skeleton.bones[i];
    GlmBone &g = out[size_t(i)];
    g.bindInverse = glm::transpose(GlmOrient(sb));
    g.bindPos = GlmVec(sb.pos);
    g.parent = sb.parent < i ? sb.parent : -1;
    g.parentBind = g.parent >= 0 ? GlmOrient(rig.skeleton.bones[sb.parent]) : glm::mat3(1);
    for (Int a = 0; a < 2; a++)
      for (const AnimKeys::Orn &k : rig.anims[a].bones[rig.binds[a].animBoneI(i)].keys.orns) {
        g.tracks[a].times.push_back(k.time);
        g.tracks[a].dirs.push_back(GlmVec(k.orn.dir));
        g.tracks[a].perps.push_back(GlmVec(k.orn.perp));
      }
  }
  return out;
}

// The Catmull-Rom sample of a looping track of length 1 at a wrapped time, weighted into d, p.
void GlmSample(const GlmTrack &t, Flt time, Flt weight, glm::vec3 &d, glm::vec3 &p) {
  Int n = Int(t.times.size()), lo = 0, hi = n;
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (time < t.times[size_t(mid)])
      hi = mid;
    else
      lo = mid + 1;
  }
  Int prev = lo - 1, next = lo;
  if (next >= n) prev = n - 1, next = 0;
  Flt span = next ? t.times[size_t(next)] - t.times[size_t(prev)] : 1 - t.times[size_t(prev)] + t.times[0];
  Flt s = span > 0 ? (time - t.times[size_t(prev)]) / span : 0;
  Int pp = prev ? prev - 1 : n - 2, nn = next == n - 1 ? 1 : next + 1;
  Flt s2 = s * s, s3 = s2 * s;
  Flt w0 = s2 - (s3 + s) * 0.5f, w1 = s3 * 1.5f - s2 * 2.5f + 1, w3 = (s3 - s2) * 0.5f, w2 = 1 - w0 - w1 - w3;
  auto blend = [&](const std::vector<glm::vec3> &v) {
    return v[size_t(pp)] * w0 + v[size_t(prev)] * w1 + v[size_t(next)] * w2 + v[size_t(nn)] * w3;
  };
  glm::vec3 sd = glm::normalize(blend(t.dirs)), sp = blend(t.perps);
  sp = glm::normalize(sp - sd * glm::dot(sp, sd));
  d += sd * weight;
  p += sp * weight;
}

Flt Wrap(Flt t) { return t - std::floor(t); }

void CharacterFrame(benchmark::State &state) {
  Rig rig(Int(state.range(0)));
  AnimatedSkeleton pose;
  const Matrix body(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(3, 0, 4));
  pose.create(&rig.skeleton, 1, body);
  Flt t = 0;
  for (auto _ : state) {
    pose.clear();
    pose.animate(rig.binds[0], t, 0.5f);
    pose.animate(rig.binds[1], t * 1.3f, 0.5f);
    pose.updateMatrix(body);
    benchmark::DoNotOptimize(pose.bones.data());
    t += CharacterFrameStep;
  }
  state.counters["ns_per_key_sample"] = benchmark::Counter(2.0 * Dbl(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void GlmCharacterFrame(benchmark::State &state) {
  Rig rig(Int(state.range(0)));
  std::vector<GlmBone> bones = GlmRig(rig);
  std::vector<glm::mat4> world(bones.size());
  const glm::mat4 body = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(3, 0, 4, 1));
  Flt t = 0;
  for (auto _ : state) {
    Flt times[2] = {Wrap(t), Wrap(t * 1.3f)};
    for (size_t i = 0; i < bones.size(); i++) {
      const GlmBone &b = bones[i];
      glm::vec3 d(0), p(0);
      for (Int a = 0; a < 2; a++) GlmSample(b.tracks[a], times[a], 0.5f, d, p);
      d = glm::normalize(d);
      p = glm::normalize(p - d * glm::dot(p, d));
      glm::mat3 posed = b.parentBind * glm::mat3(glm::cross(p, d), p, d);  // into the model's bind space
      glm::mat3 turn = posed * b.bindInverse;
      glm::mat4 m(turn);
      m[3] = glm::vec4(b.bindPos - turn * b.bindPos, 1);
      world[i] = (b.parent >= 0 ? world[size_t(b.parent)] : body) * m;
    }
    benchmark::DoNotOptimize(world.data());
    t += CharacterFrameStep;
  }
  state.counters["ns_per_key_sample"] = benchmark::Counter(2.0 * Dbl(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(CharacterFrame)->Arg(60)->Arg(120);
BENCHMARK(GlmCharacterFrame)->Arg(60)->Arg(120);
