// One frame of a particle system of 10,000 and 100,000 particles: Particles::update (damping,
// acceleration, growth, time, re-emission of the expired ones) and the quad vertices of every
// living particle through ParticleCorners (what Particles::draw writes into the immediate
// stream), next to a plain structure-of-arrays loop doing the same motion and writing the same
// 32-byte quads, timed side by side in every iteration. Reports ms_engine, ms_plain and
// engine_vs_plain (the engine's time over the loop's; goal at most 1.5).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "SideBySide.h"
#include "animation/Particles.h"
#include "math/HalfVec.h"
#include "math/Random.h"
#include "renderer/ParticleVertex.h"

using namespace XN;

namespace {
constexpr Flt ParticleBenchFrame = 1.0f / 60;

// The plain loop's particles: one array per field.
struct PlainParticles {
  std::vector<Flt> time, life, radius, spin;
  std::vector<Vec> pos, vel;
};

void BM_ParticlesUpdateAndVertices(benchmark::State &state) {
  const Int n = Int(state.range(0));
  GlobalRandom = Random(5u, 6u, 7u, 8u);
  Particles p;
  p.create(ImagePtr(), Color(255, 160, 40, 255), n, 0.1f, 2);
  p.damping = 0.2f, p.radius_growth = 1.5f, p.acceleration = Vec(0, 1, 0), p.velocity_random = 0.5f;
  p.update(ParticleBenchFrame);
  PlainParticles plain;
  for (const Particle &q : p.particles) {
    plain.time.push_back(q.time), plain.life.push_back(q.life), plain.radius.push_back(q.radius), plain.spin.push_back(q.spin);
    plain.pos.push_back(q.pos), plain.vel.push_back(q.vel);
  }
  std::vector<VtxBilb> engine_quads(size_t(n) * 4), plain_quads(size_t(n) * 4);
  const VecB4 corners[4] = {VecB4(0, 255, 0, 0), VecB4(255, 255, 0, 0), VecB4(255, 0, 0, 0), VecB4(0, 0, 0, 0)};

  auto engine = [&] {
    p.update(ParticleBenchFrame);
    VtxBilb *v = engine_quads.data();
    for (Int i = p.particles.elms() - 1; i >= 0; i--) {
      const Particle &q = p.particles[i];
      if (q.life <= ParticleDeadLife) continue;
      const Flt k = p.particleOpacity(q);
      ParticleCorners(v, q.pos, q.vel, q.spin * q.time, q.radius, Color(255, 160, 40, Byte(k * 255 + 0.5f)));
      v += 4;
    }
    benchmark::DoNotOptimize(engine_quads.data());
  };
  auto loop = [&] {
    const Flt damp = std::pow(1 - 0.2f, ParticleBenchFrame), grow = std::pow(1.5f, ParticleBenchFrame);
    const Vec dv(0, ParticleBenchFrame, 0);
    VtxBilb *v = plain_quads.data();
    for (Int i = n - 1; i >= 0; i--) {
      Flt &t = plain.time[i];
      t += ParticleBenchFrame;
      if (plain.life[i] < t) t -= plain.life[i];  // the same particle again
      plain.vel[i] = plain.vel[i] * damp + dv;
      plain.pos[i] += plain.vel[i] * ParticleBenchFrame;
      plain.radius[i] *= grow;
      const Flt s = t / plain.life[i];
      const Flt k = std::sqrt(std::max(s < 0.1f ? s * 10 : 1 - (s - 0.1f) * 1.1111112f, 0.0f));
      Flt angle = std::fmod(plain.spin[i] * t, 6.2831853f);
      if (angle < 0) angle += 6.2831853f;
      const VecH4 motion = HalfVec4(Vec4(plain.vel[i].x, plain.vel[i].y, plain.vel[i].z, angle));
      const Color c(255, 160, 40, Byte(k * 255 + 0.5f));
      for (Int corner = 0; corner < 4; corner++) *v++ = VtxBilb{plain.pos[i], motion, corners[corner], plain.radius[i], c};
    }
    benchmark::DoNotOptimize(plain_quads.data());
  };
  XNBench::SideBySide(state, engine, loop, "ms_engine", "ms_plain", "engine_vs_plain");
}
}  // namespace

BENCHMARK(BM_ParticlesUpdateAndVertices)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
