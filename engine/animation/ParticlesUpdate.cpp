// Particles: emission from the sources and the per-frame update. Random values come from
// GlobalRandom in a fixed order per particle: the position, the palette row, the frame, the
// velocity, the spin, the radius step, the life step and, for a fresh particle, its time.
#include <algorithm>
#include <cmath>

#include "animation/AnimatedSkeleton.h"
#include "animation/Particles.h"
#include "animation/Skeleton.h"
#include "geometry/Ball.h"
#include "math/Easing.h"
#include "math/Random.h"
#include "math/RelativeTransform.h"
#include "math/Saturate.h"

namespace XN {
namespace {
// A variation setting as whole steps: values below 1 (and NaN) give none.
Int ParticleVariationSteps(Flt x) {
  // The test a >= 1 is false for NaN, and the cap of 1000000 comes before the cast, so Int never
  // receives a value it cannot hold; 2.7 gives 2.
  Flt a = std::fabs(x);
  return a >= 1 ? (a < 1e6f ? Int(a) : 1000000) : 0;
}

Flt ParticleVariation(Flt base, Flt random) {
  Int steps = ParticleVariationSteps(random);
  return base * ScaleFactor(Flt(GlobalRandom.range(-steps, steps)));
}

Matrix ParticleIdentity() { return Matrix().identity(); }
}  // namespace

// source_kind decides what source_ points to, so the casts rely on the two being set together.
Matrix Particles::emitterMatrix() const {
  switch (source_kind) {
    case 1: {
      Matrix m;
      shape.asMatrix().mul(matrix, m);
      return m;
    }
    case 2:
      return source_ ? static_cast<const Shape *>(source_)->asMatrix() : ParticleIdentity();
    case 3:
      return source_ && source_count_ ? static_cast<const Shape *>(source_)[GlobalRandom.below(UInt(source_count_))].asMatrix() : ParticleIdentity();
    case 4:
      return source_ ? Matrix(*static_cast<const OrientP *>(source_)) : ParticleIdentity();
    case 5:
    case 7:
      return source_ ? static_cast<const AnimatedSkeleton *>(source_)->root.matrix : ParticleIdentity();
    case 6:
      return matrix;
  }
  return ParticleIdentity();
}

Vec Particles::emissionPosition() const {
  switch (source_kind) {
    case 1:
      return GlobalRandom.point(shape, inside_shape) * matrix;
    case 2:
      if (source_) return GlobalRandom.point(*static_cast<const Shape *>(source_), inside_shape);
      break;
    case 3:
      if (source_ && source_count_) return GlobalRandom.point(static_cast<const Shape *>(source_)[GlobalRandom.below(UInt(source_count_))], inside_shape);
      break;
    case 4:
      if (source_) return static_cast<const OrientP *>(source_)->pos;
      break;
    case 5:
      if (const auto *anim = static_cast<const AnimatedSkeleton *>(source_); anim && anim->skeleton) {
        // The smaller count keeps b valid in both bone arrays. A listed bone past it is clamped:
        // with c 30, bone 40 becomes 29.
        Int c = std::min(anim->skeleton->bones.elms(), anim->bones.elms());
        if (!c) break;
        Int b = source_bones_.elms() ? std::min(Int(source_bones_[Int(GlobalRandom.below(UInt(source_count_)))]), c - 1) : Int(GlobalRandom.below(UInt(c)));
        const SkelBone &bone = anim->skeleton->bones[b];
        Flt l = GlobalRandom.flt(bone.length);
        return (bone.pos + bone.dir * l) * anim->bones[b].matrix;
      }
      break;
    case 6:
      if (source_mesh_) return GlobalRandom.point(*source_mesh_.get()) * matrix;
      break;
    case 7:
      if (source_mesh_) return GlobalRandom.point(*source_mesh_.get(), static_cast<const AnimatedSkeleton *>(source_));
      break;
  }
  return matrix.pos;
}

void Particles::emitParticle(Particle &p, Bool emit_flag) const {
  if (!emit_flag) {
    // Life 0 marks the particle dead, yet update finds it expired again once its time passes 0 and
    // calls here anew, so it revives when emit is turned on.
    p.life = p.time = 0;
    return;
  }
  p.pos = emissionPosition();
  p.palette_row = palette_image ? Byte(GlobalRandom.below(UInt(std::max(palette_image->size().y, 0)))) : 0;
  p.frame = Byte(GlobalRandom.below(std::max(UInt(frames_x) * frames_y, 1u)));
  p.vel = GlobalRandom.point(Ball(velocity_random, Vec(0, 0, 0)), true) + velocity;
  p.spin = GlobalRandom.range(-spin_random, spin_random);
  p.radius = ParticleVariation(radius, radius_random);
  Flt new_life = ParticleVariation(life, life_random);
  // p.life must still be the old life here. With life 2, time 2.3 and new life 1.5 the particle
  // starts at 0.3. A zero new life is kept out because fmod by zero is NaN.
  if (p.life > ParticleDeadLife && new_life != 0) {
    // The overshoot of the old life carries into the new one.
    Flt t = std::fmod(p.time - p.life, new_life);
    // The remainder is negative when the old life had not run out, as on restart: time 0.5 of 2
    // with new life 2 gives -1.5, then 0.5.
    if (t < 0) t += new_life;
    p.time = t < new_life ? t : 0;
  } else {
    // A random age spreads fresh particles over their lives, so they do not all expire together.
    p.time = GlobalRandom.flt(new_life);
  }
  p.life = new_life;
  p.zero[0] = p.zero[1] = 0;
}

void Particles::emitAll() {
  for (Int i = particles.elms() - 1; i >= 0; i--) emitParticle(particles[i], emit);
}

// Emits even while emit is off, unlike emitAll.
void Particles::restart() {
  emitter_time = 0;
  for (Int i = particles.elms() - 1; i >= 0; i--) emitParticle(particles[i], true);
}

Bool Particles::update(Flt dt) {
  if (!source_kind) return false;
  // The emitter's fade.
  if (emitter_life > 0) {
    emitter_time += dt;
    if (emitter_time >= emitter_life) {
      fade = 0;
      return false;
    }
    Flt left = emitter_life - emitter_time;
    // With emitter_life 10, fade_in 2 and fade_out 4, time 1 gives 0.5 and time 8 gives 2 / 4;
    // where the two overlap, fading in wins.
    fade = fade_in > emitter_time ? emitter_time / fade_in : fade_out > left ? left / fade_out : 1;
  } else {
    fade = 1;
  }

  // Following the emitter's motion since the last update.
  Matrix m = emitterMatrix();
  const Vec &last_x = last_matrix_.x;
  // A zero x axis in last_matrix_ means there is no earlier placement to measure motion from, so
  // nothing follows in this update.
  Bool moving = follow > ParticleDeadLife && (last_x.x != 0 || last_x.y != 0 || last_x.z != 0), full = follow >= 0.999965f;
  Matrix transform;
  Flt k = 0, b = 0;
  if (moving) {
    GetTransform(transform, last_matrix_, m);
    if (!full) {
      // The weight below is young squared times k, plus b. A follow of 0.5 gives k 1 and b 0, from
      // full at birth to none at the end; 0.75 gives 0.5 and 0.5, so it falls only to 0.5.
      k = 1 - std::fabs(follow - 0.5f) * 2;
      b = Saturate(follow * 2 - 1);
    }
  }

  // Both are rates per second: damping 0.2 leaves 0.8 of the velocity after one second, whether
  // taken in one step or in two of 0.5.
  Flt damp = std::pow(1 - damping, dt), grow = std::pow(radius_growth, dt);
  Vec dv = acceleration * dt;
  for (Int i = particles.elms() - 1; i >= 0; i--) {
    Particle &p = particles[i];
    p.time += dt;
    if (p.life < p.time) {
      emitParticle(p, emit);
      continue;
    }
    if (moving) {
      Vec moved = p.pos * transform;
      if (full) {
        p.pos = moved;
      } else {
        Flt young = 1 - p.time / p.life;
        p.pos += (moved - p.pos) * (young * young * k + b);
      }
    }
    p.vel = p.vel * damp + dv;
    p.pos += p.vel * dt;
    p.radius *= grow;
  }
  last_matrix_ = m;
  return true;
}
}  // namespace XN
