#pragma once
// Cloth: one piece of simulated cloth in the physics scene, made from a ClothMesh at a world
// matrix. It owns the backend's soft body (Backend::SoftCloth) whose particles are the cloth
// part's vertices, and a CPU-backed vertex buffer (32 bytes a vertex: position, normal, first
// texture coordinates) that it refills from the particles at most once per simulated frame
// (Physics.simulated_frames), however often it is drawn.
//
// Particles: a position and an inverse mass; 0 pins a particle where set puts it (the skinned
// pose). Collision: only with the cloth's own balls (at most 32) and capsules between two of
// them; nothing else in the scene meets the cloth, and queries never see it.
//
// Settings: the solver frequency is Physics.precision_requested at creation (iterations per step
// = frequency x the step's length, at least 1); bending(b) gives the bending links stiffness 1 - b;
// coefficientA to coefficientD set the soft body's damping, drag, lift and pose matching, E and
// F are kept without effect; every coefficient is clamped to [0, 1] and read back as given
// (the x component of the per-axis ones). acceleration is added to the particles' velocities at
// each step; gpu and ccd are kept without effect. Setters on an empty cloth do nothing and
// getters answer 0, false or a zero vector.
//
// Drawing: draw queues the cloth part on the renderer's cloth list (DrawListCloth.h) when its
// bounds are in the view; drawSkin queues the cloth mesh's skinned part with the skeleton's
// matrices like a skinned mesh; the outline and behind forms draw at once.
//
// Threads: creation and release hold the physics lock for writing; the rest runs on the thread
// that draws (particles are read after the step completed). The cloth mesh must outlive the
// cloth.
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/VertexBuffer.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "memory/Memp.h"
#include "mesh/DrawListCloth.h"
#include "physics/backend/SoftCloth.h"

namespace XN {
class ClothMesh;
class ShaderTech;
struct AnimatedSkeleton;
struct Color;
struct Material;

using ClothParticle = Backend::ClothParticle;

// One vertex of a cloth's buffer.
struct ClothVertex {
  Vec pos, nrm;
  Vec2 uv;
};
static_assert(sizeof(ClothVertex) == 32);

class Cloth : public DrawCloth {
 public:
  Cloth() = default;
  Cloth(const Cloth &) = delete;
  Cloth &operator=(const Cloth &) = delete;
  ~Cloth() override { del(); }

  // False (the cloth empty) without a physics scene or a fabric for the matrix's scale (the
  // length of its x axis), or when the backend refuses the cloth.
  Bool create(ClothMesh &mesh, const Matrix &matrix);
  void del();

  ClothMesh *mesh() const { return mesh_; }
  Flt scale() const { return scale_; }
  Int vtxs() const;
  // World bounds of the particles inflated by 1.01 about their centre; the zero box without a
  // cloth.
  Box box() const;

  // The particles (position and inverse mass) until unlock, updateBuffer or del; null without a
  // cloth.
  const ClothParticle *lock();
  void unlock();
  // New positions and inverse masses; ignored when particles is null or count is below vtxs().
  void set(const ClothParticle *particles, Int count);
  void setCollisionBalls(const Memp<Ball> &balls);      // the first 32
  void setCollisionCapsules(const Memp<VecI2> &pairs);  // ball indices, the first 32 pairs
  Int collisionHelpers() const;                         // helper bodies in the scene

  void sleep(Bool on);
  Bool sleep() const;
  void gpu(Bool on);
  Bool gpu() const;
  void ccd(Bool on);
  Bool ccd() const;
  void bending(Flt value);
  Flt bending() const;
  void acceleration(const Vec &a);
  Vec acceleration() const;
  void obj(Ptr p);
  Ptr obj() const;
  void coefficientA(Flt v);
  void coefficientB(Flt v);
  void coefficientC(Flt v);
  void coefficientD(Flt v);
  void coefficientE(Flt v);
  void coefficientF(Flt v);
  Flt coefficientA() const;
  Flt coefficientB() const;
  Flt coefficientC() const;
  Flt coefficientD() const;
  Flt coefficientE() const;
  Flt coefficientF() const;
  // The soft body's iterations for a step of dt seconds (0 without a cloth).
  Int iterations(Flt dt) const;

  // Refills the vertex buffer when a frame was simulated since the last refill; answers whether
  // it refilled.
  Bool updateBuffer();
  Int refills() const { return refills_; }
  const VertexBuffer &buffer() const { return vb_; }
  const Backend::SoftCloth *backend() const { return soft_; }

  void drawClothBuffers() const override;
  void draw(const Vec &vel = Vec(0, 0, 0));
  void drawSkin(const AnimatedSkeleton &skel) const;
  // At once, as meshes draw them: the outline (technique of render mode 6, in the renderer's
  // outline colour) and the behind style (mode 7, visible and behind colours) of a cloth in view
  // (refilled first), and of the skinned part with the skeleton's matrices.
  void drawOutline(const Color &color);
  void drawBehind(const Color &visible, const Color &behind);
  void drawSkinOutline(const AnimatedSkeleton &skel, const Color &color) const;
  void drawSkinBehind(const AnimatedSkeleton &skel, const Color &visible, const Color &behind) const;

 private:
  // The cloth part's technique of mode when the cloth is in view, after a refill; else null.
  ShaderTech *visibleTech(Int mode);
  void coefficient(Int i, Flt v);
  Flt coefficient(Int i) const;

  Int stamp_ = -1;
  Int refills_ = 0;
  Flt scale_ = 1;
  ClothMesh *mesh_ = nullptr;
  Backend::SoftCloth *soft_ = nullptr;
  Memc<ClothParticle> locked_;
  Bool is_locked_ = false, gpu_ = false, ccd_ = false;
  Flt coefficients_[6] = {};
  Ptr obj_ = nullptr;
  VertexBuffer vb_;
};
}  // namespace XN
