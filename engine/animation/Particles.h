#pragma once
// Particles: a simulated particle system of a fixed number of particles. They are emitted from a
// source (the object's own shape, a borrowed shape or list of shapes, a point, the bones of an
// animated skeleton or the surface of a mesh), move with velocity, damping, acceleration and
// spin, grow by radius_growth per second, fade in and out over their life and are emitted again
// when they die. One object holds its settings, its particles, its images and its emitter state.
//
// A particle is alive while life > ParticleDeadLife and time <= life. New particles (create,
// loading without stored particles) are dead and are emitted by the first update, which spreads
// their times over [0, life). With emitter_life > 0 the emitter fades in over fade_in, out over
// the last fade_out seconds and then update answers false every time (the particles stop).
//
// Sources (source_kind; 0 makes the object empty: nothing updates or draws):
//   1 the own shape (inside or on the surface by inside_shape) through matrix;
//   2 a borrowed Shape (no matrix; without it matrix.pos);
//   3 a random one of source_count borrowed Shapes (without them matrix.pos);
//   4 a borrowed OrientP's position (without it matrix.pos);
//   5 a random point along a random bone of a borrowed AnimatedSkeleton, posed (only the bones
//     flagged BONE_BODY_PART when asked; without bones matrix.pos);
//   6 the surface of source_mesh through matrix (without a mesh matrix.pos);
//   7 the surface of source_mesh as posed by a borrowed AnimatedSkeleton.
// The borrowed objects belong to the caller and must outlive their use; images and the mesh are
// counted references into the "Image" and "Mesh" caches. Random values come from GlobalRandom,
// so an object is used from one thread at a time.
//
// The "PRTC" file (ParticlesFile.cpp), little-endian: the magic, the version (var-uint: 0 for an
// empty object, which ends there, else 1), the settings, whether the particles are stored, their
// count, the 44-byte particle records when stored, the two images as compact identifiers and the
// shape record. A failed load (wrong magic, another version, a count beyond the file's bytes or
// beyond ParticlesMaxCount, a bad shape, a short file) answers false with the object emptied to
// its defaults. Saving by name writes "name@new" and renames it over name, so a failed save keeps
// the previous file.
//
// Drawing (Particles::draw, renderer/ParticlesDraw.cpp) happens in the renderer stage of
// renderMode(): the blend stage, or palette stage 0 or 1 for palette systems.
#include "geometry/Shape.h"
#include "image/ImagePtr.h"
#include "math/Color.h"
#include "math/Matrix.h"
#include "memory/Mems.h"

namespace XN {
class File;
class Str;
struct AnimatedSkeleton;
// The counted mesh reference of mesh/MeshPtr.h, named here without the meshes' headers.
struct Mesh;
extern Cache<Mesh> Meshes;
using MeshPtr = CachePtr<Mesh, Meshes>;

// Life at or below which a particle is dead.
constexpr Flt ParticleDeadLife = 3.5e-5f;
// The most particles a file may create without storing them (a stored count is limited by the
// file's bytes).
constexpr Int ParticlesMaxCount = 1 << 20;

// One particle; also the 44-byte record of the file.
struct Particle {
  Byte palette_row;  // the palette image's row it takes its colour from
  Byte frame;        // its image frame
  Byte zero[2];      // always 0
  Flt time;          // seconds lived
  Flt life;          // seconds to live
  Flt radius;
  Flt spin;  // radians per second
  Vec pos, vel;

  Bool alive() const { return life > ParticleDeadLife && time <= life; }
};
static_assert(sizeof(Particle) == 44 && offsetof(Particle, time) == 4 && offsetof(Particle, pos) == 20 && offsetof(Particle, vel) == 32);

// Render stages of particle systems (the renderer's modes RM_BLEND, RM_PALETTE, RM_PALETTE1).
enum PARTICLE_STAGE : Int { PARTICLE_STAGE_BLEND = 9, PARTICLE_STAGE_PALETTE = 14, PARTICLE_STAGE_PALETTE1 = 15 };

// The opacity of a particle at time of life: 0 for a dead life, else the curve at time / life
// (smooth: sin(s pi); else the square root of the ramp s 10 below s = 0.1, 1 - (s - 0.1) 1.1111112
// from there).
Flt ParticlesOpacity(Flt time, Flt life, Bool smooth);

class Particles {
 public:
  Mems<Particle> particles;
  Bool emit, smooth_fade;
  Byte motion_variant, glow;
  Color color;
  Flt radius, radius_random, radius_growth, wobble_range, wobble_speed, life, life_random, follow, damping, spin_random, velocity_random;
  Vec velocity, acceleration;
  Flt emitter_life, emitter_time, fade_in, fade_out, radius_scale, radius_scale_time;
  Matrix matrix;
  Shape shape;
  Bool inside_shape;
  ImagePtr image;
  UShort frames_x, frames_y;
  Flt frame_speed;
  ImagePtr palette_image;
  Flt camera_offset;
  Flt (*opacity_func)(Flt s);  // the opacity over life s; null: by smooth_fade
  Byte source_kind;
  Flt fade;  // the emitter's opacity, set by update

  Particles() { reset(); }
  Particles(const Particles &src) : Particles() { *this = src; }
  Particles &operator=(const Particles &src);
  ~Particles() { del(); }

  // Frees the particles, releases the images and the mesh, then every setting to its default.
  Particles &del();
  // del, then count dead particles with the colour, radius and life, the own shape as source
  // (kind 1) and the image.
  Particles &create(const ImagePtr &image, const Color &color, Int count, Flt radius, Flt life);

  Bool palette() const { return palette_; }
  Byte paletteIndex() const { return palette_index_; }
  Particles &palette(Bool on);
  Particles &paletteIndex(Byte index);  // any non-zero index stores 1
  // The stage this object draws in: render_mode (9, or 14/15 for palette stages 0/1) when the
  // renderer takes palette stages, else 9 (renderer/ParticlesDraw.cpp).
  Int renderMode() const;
  Int renderModeStored() const { return render_mode_; }

  // The sources (kinds 1 to 7 above).
  Particles &source(const Shape &shape);
  Particles &source(const Shape *shape);
  Particles &source(const Shape *shapes, Int count);
  Particles &source(const OrientP *point);
  Particles &source(const AnimatedSkeleton *skeleton, Bool body_parts_only);
  Particles &source(const MeshPtr &mesh);
  Particles &source(const MeshPtr &mesh, const AnimatedSkeleton *skeleton);
  const void *sourceObject() const { return source_; }
  Int sourceCount() const { return source_count_; }
  const MeshPtr &sourceMesh() const { return source_mesh_; }
  const Mems<Byte> &sourceBones() const { return source_bones_; }
  const Matrix &lastMatrix() const { return last_matrix_; }

  // Advances the emitter and every particle by dt seconds; false (nothing moved) for an empty
  // object or a dead emitter.
  Bool update(Flt dt);
  // Every particle emitted again now (with emit false: all die).
  void emitAll();
  // emitter_time 0 and every particle emitted as if emit were true (the flag is kept).
  void restart();
  // The sum of the living particles' opacities over the particle count (0 without particles);
  // centre: their opacity-weighted mean position, (0, 0, 0) when the opacities sum to 0.
  Flt opacity(Vec *center = nullptr) const;
  // The opacity of particle p over its life by opacity_func or smooth_fade.
  Flt particleOpacity(const Particle &p) const;

  // Draws in the current renderer stage when it is this object's, times opacity and fade
  // (renderer/ParticlesDraw.cpp). Main thread.
  void draw(Flt opacity = 1) const;

  // The file: path is the folder the image names are also looked up in; stored: the particles
  // are written (else only their count).
  Bool save(File &f, Bool stored = true, CChar *path = nullptr) const;
  Bool load(File &f, CChar *path = nullptr);
  Bool save(const Str &name, Bool stored) const;
  Bool load(const Str &name);  // the images also looked up in the file's folder

 private:
  Bool palette_;
  Byte palette_index_;
  Int render_mode_;
  const void *source_;
  Int source_count_;
  MeshPtr source_mesh_;
  Mems<Byte> source_bones_;
  Matrix last_matrix_;

  void reset();
  void deriveRenderMode();
  // The kind, the borrowed object and its count; the mesh kept for kinds 6 and 7 only.
  void setSource(Byte kind, const void *object, Int count);
  Matrix emitterMatrix() const;
  Vec emissionPosition() const;
  void emitParticle(Particle &p, Bool emit_flag) const;
};
}  // namespace XN
