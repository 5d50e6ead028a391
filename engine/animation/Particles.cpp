// Particles: settings, their defaults, copying, the sources and the opacity queries.
#include "animation/Particles.h"

#include <cmath>

#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "geometry/Ball.h"
#include "math/Constants.h"
#include "math/ScalarMath.h"

namespace XN {
Flt ParticlesOpacity(Flt time, Flt life, Bool smooth) {
  // Returning here also keeps the division below away from a zero life.
  if (life <= ParticleDeadLife) return 0;
  Flt s = time / life;
  if (smooth) return std::sin(s * PI);
  // A quick rise and a slow fall that meet at 1 where s is 0.1: both s = 0.05 and s = 0.55 give a
  // ramp of 0.5 and an opacity of about 0.71.
  return SqrtS(s < 0.1f ? s * 10 : 1 - (s - 0.1f) * 1.1111112f);
}

// Sets plain settings and forgets the borrowed source without freeing it. Particles, images, mesh
// and bone list are left alone, so del releases those first; the constructor can call this
// directly because they start out empty.
void Particles::reset() {
  emit = true;
  smooth_fade = false;
  motion_variant = 1;
  glow = 0;
  color = Color(255, 255, 255, 255);
  radius = 0.05f;
  radius_random = 0;
  radius_growth = 1;
  wobble_range = 0;
  wobble_speed = 1;
  life = 1;
  life_random = 0;
  follow = 0;
  damping = 0;
  spin_random = 0;
  velocity_random = 0;
  velocity = acceleration = Vec(0, 0, 0);
  emitter_life = emitter_time = 0;
  fade_in = fade_out = 1;
  radius_scale = 1;
  radius_scale_time = 0;
  matrix.identity();
  shape = Shape(Ball(1, Vec(0, 0, 0)));
  inside_shape = true;
  frames_x = frames_y = 1;
  frame_speed = 1;
  camera_offset = 0;
  opacity_func = nullptr;
  source_kind = 0;
  fade = 1;
  palette_ = false;
  palette_index_ = 0;
  render_mode_ = PARTICLE_STAGE_BLEND;
  source_ = nullptr;
  source_count_ = 0;
  last_matrix_.zero();
}

Particles &Particles::del() {
  particles.del();
  image.clear();
  palette_image.clear();
  source_mesh_.clear();
  source_bones_.del();
  reset();
  return *this;
}

// Copies member by member, so a new field has to be added here as well as in reset. The borrowed
// source_ is copied as a pointer: both objects then depend on the same caller's object staying
// alive.
Particles &Particles::operator=(const Particles &src) {
  if (this == &src) return *this;
  particles = src.particles;
  emit = src.emit, smooth_fade = src.smooth_fade, motion_variant = src.motion_variant, glow = src.glow, color = src.color;
  radius = src.radius, radius_random = src.radius_random, radius_growth = src.radius_growth;
  wobble_range = src.wobble_range, wobble_speed = src.wobble_speed, life = src.life, life_random = src.life_random;
  follow = src.follow, damping = src.damping, spin_random = src.spin_random, velocity_random = src.velocity_random;
  velocity = src.velocity, acceleration = src.acceleration;
  emitter_life = src.emitter_life, emitter_time = src.emitter_time, fade_in = src.fade_in, fade_out = src.fade_out;
  radius_scale = src.radius_scale, radius_scale_time = src.radius_scale_time;
  matrix = src.matrix, shape = src.shape, inside_shape = src.inside_shape;
  image = src.image, palette_image = src.palette_image;
  frames_x = src.frames_x, frames_y = src.frames_y, frame_speed = src.frame_speed, camera_offset = src.camera_offset;
  opacity_func = src.opacity_func, source_kind = src.source_kind, fade = src.fade;
  palette_ = src.palette_, palette_index_ = src.palette_index_, render_mode_ = src.render_mode_;
  source_ = src.source_, source_count_ = src.source_count_, source_mesh_ = src.source_mesh_, source_bones_ = src.source_bones_;
  last_matrix_ = src.last_matrix_;
  return *this;
}

Particles &Particles::create(const ImagePtr &image, const Color &color, Int count, Flt radius, Flt life) {
  del();
  particles.setNum(count > 0 ? count : 0);
  // A zeroed particle has life 0 and counts as dead, so it adds nothing to opacity until it is
  // emitted.
  for (Particle &p : particles) p = Particle{};
  this->color = color;
  this->radius = radius;
  this->life = life;
  source_kind = 1;
  this->image = image;
  deriveRenderMode();
  return *this;
}

// Has to run after each change of palette_ or palette_index_. An index of 1 set while the palette
// is off leaves the blend stage 9, and turning the palette on later gives 15.
void Particles::deriveRenderMode() {
  render_mode_ = !palette_ ? PARTICLE_STAGE_BLEND : palette_index_ ? PARTICLE_STAGE_PALETTE1 : PARTICLE_STAGE_PALETTE;
}

Particles &Particles::palette(Bool on) {
  palette_ = on;
  deriveRenderMode();
  return *this;
}

Particles &Particles::paletteIndex(Byte index) {
  palette_index_ = index ? 1 : 0;
  deriveRenderMode();
  return *this;
}

// Switching kinds drops what the previous one held, so an old mesh reference or bone list does not
// linger. Callers that need either fill it in before calling, as the kinds 5, 6 and 7 do.
void Particles::setSource(Byte kind, const void *object, Int count) {
  source_kind = kind;
  source_ = object;
  source_count_ = count;
  if (kind != 6 && kind != 7) source_mesh_.clear();
  if (kind != 5) source_bones_.del();
}

Particles &Particles::source(const Shape &s) {
  shape = s;
  setSource(1, nullptr, 1);
  return *this;
}

Particles &Particles::source(const Shape *s) {
  setSource(2, s, 1);
  return *this;
}

Particles &Particles::source(const Shape *shapes, Int count) {
  // A negative count is stored as 0, an empty list.
  setSource(3, shapes, count > 0 ? count : 0);
  return *this;
}

Particles &Particles::source(const OrientP *point) {
  setSource(4, point, 1);
  return *this;
}

Particles &Particles::source(const AnimatedSkeleton *skeleton, Bool body_parts_only) {
  source_bones_.del();
  if (body_parts_only && skeleton && skeleton->skeleton) {
    const Mems<SkelBone> &bones = skeleton->skeleton->bones;
    Int n = 0;
    // Counts the flagged bones first so that the list is allocated once at its exact size.
    for (const SkelBone &b : bones) n += (b.flag & BONE_BODY_PART) != 0;
    source_bones_.setNum(n);
    n = 0;
    // Runs from the last bone to the first, so the list is in descending order: flagged bones 1
    // and 4 are stored as 4, 1.
    for (Int i = bones.elms() - 1; i >= 0; i--)
      if (bones[i].flag & BONE_BODY_PART) source_bones_[n++] = Byte(i);
  }
  // The stored count is the length of the bone list, hence 0 when all bones are wanted and also
  // when none carries the flag.
  setSource(5, skeleton, source_bones_.elms());
  return *this;
}

Particles &Particles::source(const MeshPtr &mesh) {
  source_mesh_ = mesh;
  setSource(6, nullptr, 1);
  return *this;
}

Particles &Particles::source(const MeshPtr &mesh, const AnimatedSkeleton *skeleton) {
  source_mesh_ = mesh;
  setSource(7, skeleton, 1);
  return *this;
}

Flt Particles::particleOpacity(const Particle &p) const {
  if (p.life <= ParticleDeadLife) return 0;
  // A custom function receives the lived fraction of life and replaces the built-in curve
  // entirely; smooth_fade then has no effect.
  return opacity_func ? opacity_func(p.time / p.life) : ParticlesOpacity(p.time, p.life, smooth_fade);
}

Flt Particles::opacity(Vec *center) const {
  Flt sum = 0;
  Vec weighted(0, 0, 0);
  for (const Particle &p : particles)
    if (p.alive()) {
      Flt o = particleOpacity(p);
      sum += o;
      // Weighting by opacity makes faint particles pull the centre less than bright ones.
      weighted += p.pos * o;
    }
  if (center) *center = sum != 0 ? weighted / sum : Vec(0, 0, 0);
  // Divides by all particles, dead ones included: two living at 0.5 among four give 0.25, so the
  // value falls as particles die.
  return particles.elms() ? sum / particles.elms() : 0;
}
}  // namespace XN
