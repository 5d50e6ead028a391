/*
 * Runs one simulated cloth from creation to drawing. create() places the mesh's points in the
 * world and makes the backend cloth and a vertex buffer; the setters then forward to that cloth
 * and do nothing without it. Drawing the cloth part tests its bounds against the view, refills the
 * buffer at most once per simulated frame, and then queues or draws it. The skin part is not
 * simulated and is drawn from its own mesh through a skeleton. del() returns the object to its
 * empty state, ready for another create().
 */
#include "physics/Cloth.h"

#include <algorithm>
#include <cmath>

#include "animation/AnimatedSkeleton.h"
#include "geometry/Tri.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/GpuDraw.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxDecl.h"
#include "graphics/VtxInd.h"
#include "image/LockMode.h"
#include "memory/Memt.h"
#include "mesh/DrawListsSkinned.h"
#include "mesh/Material.h"
#include "physics/ClothMesh.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "shader/MainShader.h"
#include "shader/ShaderSets.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
constexpr Int ClothInlineParticles = 4096;

Vec ClothPoint(const Vec &v, const Matrix &m) { return m.x * v.x + m.y * v.y + m.z * v.z + m.pos; }

const Material &ClothMaterial(const ClothMesh &mesh) { return mesh.material() ? *mesh.material() : MaterialDefault; }

// The forward set a cloth part queues under (none when the forward lights leave out its unlit
// set).
const ForwardSet *ClothForward(const ForwardSet *set) { return set && !(Renderer.forwardSwitch && set->unlit) ? set : nullptr; }

// The particles are already in world space, so the cloth part is drawn with no further transform.
const Matrix ClothIdentityMatrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));

void ClothSetOutline(const Material &m, const Color &color) {
  Renderer.setOutline(color);
  D.depth(true);
  D.cull(m.cull);
  m.setOutline();
}

void ClothSetBehind(const Material &m, const Color &visible, const Color &behind) {
  D.cull(m.cull);
  m.setBehind();
  MainShader.color[0]->set(visible);
  MainShader.color[1]->set(behind);
}

void ClothSkinWith(ShaderTech &tech, const MeshRender &skin) {
  tech.begin();
  skin.set();
  skin.draw();
  RestoreSamplerStates();
}
}  // namespace

// Drops any cloth held before, and each later failure ends in del(), so the object is either
// complete or empty.
Bool Cloth::create(ClothMesh &mesh, const Matrix &matrix) {
  del();
  if (!Physx.scene) return false;
  Vec x = matrix.x;
  // The scale is read from the x axis alone, so the matrix should scale uniformly: an x axis of
  // (2, 0, 0) selects the fabric for scale 2.
  scale_ = x.normalize();
  Backend::ClothFabric *fabric = mesh.fabric(scale_);
  if (!fabric) {
    del();
    return false;
  }
  const MeshBase &part = mesh.cloth;
  Memt<ClothParticle, ClothInlineParticles * sizeof(ClothParticle)> particles;
  particles.setNum(part.vertexCount);
  for (Int i = 0; i < part.vertexCount; i++) particles[i] = {ClothPoint(part.position[i], matrix), 1};
  {
    WriteLocker lock(Physics.lock);
    soft_ = Backend::SoftCloth::Create(*Physx.scene, *fabric, particles.data(), part.vertexCount);
    if (soft_ && vb_.create(Int(sizeof(ClothVertex)), part.vertexCount, false)) {
      // Set only once both the cloth and the buffer exist, so a non-null mesh_ means that there is
      // something to draw.
      mesh_ = &mesh;
      soft_->frequency(Flt(Physics.precision_requested));
      return true;
    }
  }
  del();
  return false;
}

// Also serves as the cleanup of a half-finished create(), so each piece must cope with never
// having been made.
void Cloth::del() {
  locked_.del();
  is_locked_ = false;
  if (soft_) {
    WriteLocker lock(Physics.lock);
    if (Physx.scene) soft_->release();
    soft_ = nullptr;
  }
  vb_.del();
  // One frame behind the counter, so the next updateBuffer() sees a difference and fills the
  // buffer.
  stamp_ = Physics.simulated_frames - 1;
  scale_ = 1;
  mesh_ = nullptr;
  gpu_ = ccd_ = false;
  obj_ = nullptr;
  std::fill(coefficients_, coefficients_ + 6, 0.0f);
}

Int Cloth::vtxs() const { return mesh_ ? mesh_->cloth.vertexCount : 0; }

Box Cloth::box() const {
  if (!soft_) return Box(Vec(0, 0, 0), Vec(0, 0, 0));
  Vec min, max;
  soft_->bounds(min, max);
  // Grows the bounds by one percent about their centre: 0 to 2 becomes -0.01 to 2.01.
  Vec center = (min + max) * 0.5f, half = (max - min) * (0.5f * 1.01f);
  return Box(center - half, center + half);
}

// Copies the particles on the first call and returns that same copy until unlock(), so a later
// simulation step or set() does not show in it. Null without a cloth.
const ClothParticle *Cloth::lock() {
  if (!soft_) return nullptr;
  if (!is_locked_) {
    locked_.setNum(soft_->particles());
    soft_->read(locked_.data());
    is_locked_ = true;
  }
  return locked_.data();
}

// Only marks the copy as stale; the storage stays for the next lock() to fill.
void Cloth::unlock() { is_locked_ = false; }

void Cloth::set(const ClothParticle *particles, Int count) {
  // A short array is refused because write() is given no count and takes a whole cloth's worth.
  if (soft_ && particles && count >= vtxs()) soft_->write(particles);
}

void Cloth::setCollisionBalls(const Memp<Ball> &balls) {
  if (!soft_) return;
  // Balls past the backend's limit are left out, so the order of the list decides which ones
  // count.
  Int n = std::min(balls.elms(), Backend::SoftClothBallsMax);
  Memt<Vec> centres;
  Memt<Flt> radii;
  centres.setNum(n);
  radii.setNum(n);
  for (Int i = 0; i < n; i++) {
    centres[i] = balls[i]->pos;
    radii[i] = balls[i]->r;
  }
  soft_->balls(centres.data(), radii.data(), n);
}

void Cloth::setCollisionCapsules(const Memp<VecI2> &pairs) {
  if (!soft_) return;
  Int n = std::min(pairs.elms(), Backend::SoftClothBallsMax);
  Memt<UInt> list;
  list.setNum(n * 2);
  for (Int i = 0; i < n; i++) {
    // Pairs are flattened, with pair i at 2i and 2i + 1: pair 1 lands in entries 2 and 3.
    list[i * 2] = UInt(pairs[i]->x);
    list[i * 2 + 1] = UInt(pairs[i]->y);
  }
  soft_->capsules(list.data(), n);
}

Int Cloth::collisionHelpers() const { return soft_ ? soft_->helpers() : 0; }

void Cloth::sleep(Bool on) {
  if (soft_) soft_->sleep(on);
}
Bool Cloth::sleep() const { return soft_ && soft_->sleeping(); }
void Cloth::gpu(Bool on) {
  if (soft_) gpu_ = on;
}
Bool Cloth::gpu() const { return soft_ && gpu_; }
void Cloth::ccd(Bool on) {
  if (soft_) ccd_ = on;
}
Bool Cloth::ccd() const { return soft_ && ccd_; }
void Cloth::bending(Flt value) {
  // Bending is the complement of the backend's stiffness: 0.25 is stored as 0.75, and the getter
  // turns it back.
  if (soft_) soft_->bendingStiffness(1 - value);
}
Flt Cloth::bending() const { return soft_ ? 1 - soft_->bendingStiffness() : 0; }
void Cloth::acceleration(const Vec &a) {
  // A vector with an infinite or NaN component is ignored and the previous acceleration stays,
  // since such a value would spread into the particle positions.
  if (soft_ && std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z)) soft_->acceleration(a);
}
Vec Cloth::acceleration() const { return soft_ ? soft_->acceleration() : Vec(0, 0, 0); }
void Cloth::obj(Ptr p) {
  if (soft_) obj_ = p;
}
Ptr Cloth::obj() const { return soft_ ? obj_ : nullptr; }
Int Cloth::iterations(Flt dt) const { return soft_ ? soft_->iterations(dt) : 0; }

// Limits the value to 0 to 1, so 1.7 is stored as 1, while a non-finite value becomes 0. The index
// is not checked and must be 0 to 5, which the lettered methods below keep to.
void Cloth::coefficient(Int i, Flt v) {
  if (!soft_) return;
  v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  coefficients_[i] = v;
  // An index at or past SOFT_TERMS is only stored here and read back, not passed to the backend.
  if (i < Backend::SOFT_TERMS) soft_->term(Backend::SOFT_CLOTH_TERM(i), v);
}
Flt Cloth::coefficient(Int i) const { return soft_ ? coefficients_[i] : 0; }
void Cloth::coefficientA(Flt v) { coefficient(0, v); }
void Cloth::coefficientB(Flt v) { coefficient(1, v); }
void Cloth::coefficientC(Flt v) { coefficient(2, v); }
void Cloth::coefficientD(Flt v) { coefficient(3, v); }
void Cloth::coefficientE(Flt v) { coefficient(4, v); }
void Cloth::coefficientF(Flt v) { coefficient(5, v); }
Flt Cloth::coefficientA() const { return coefficient(0); }
Flt Cloth::coefficientB() const { return coefficient(1); }
Flt Cloth::coefficientC() const { return coefficient(2); }
Flt Cloth::coefficientD() const { return coefficient(3); }
Flt Cloth::coefficientE() const { return coefficient(4); }
Flt Cloth::coefficientF() const { return coefficient(5); }

// Returns true only when the buffer was refilled. The stamp is taken before the attempt, so
// further calls in the same simulated frame return at once, however many passes draw the cloth.
Bool Cloth::updateBuffer() {
  if (stamp_ == Physics.simulated_frames) return false;
  stamp_ = Physics.simulated_frames;
  const ClothParticle *p = lock();
  Int n = vtxs();
  Bool filled = false;
  if (p && n) {
    if (Byte *data = vb_.lock(LOCK_WRITE)) {
      ClothVertex *v = reinterpret_cast<ClothVertex *>(data);
      const MeshBase &part = mesh_->cloth;
      // The normals start at zero because the loop below adds into them; a mesh without texture
      // coordinates gets zeros.
      for (Int i = 0; i < n; i++) v[i] = {p[i].pos, Vec(0, 0, 0), part.uv0 ? part.uv0[i] : Vec2(0, 0)};
      for (Int t = 0; t < part.triCount; t++) {
        const VecI &f = part.triVertices[t];
        // Every triangle adds its normal to its three corners, and normalizing the sums afterwards
        // gives smooth shading across shared vertices.
        Vec nrm = GetNormalU(v[f.x].pos, v[f.y].pos, v[f.z].pos);
        v[f.x].nrm += nrm;
        v[f.y].nrm += nrm;
        v[f.z].nrm += nrm;
      }
      for (Int i = 0; i < n; i++) v[i].nrm.normalize();
      vb_.unlock();
      filled = true;
      refills_++;
    }
  }
  // Also ends a lock() that a caller still held, so the caller's next lock() reads again.
  unlock();
  return filled;
}

// The vertices belong to this cloth, while the indices come from its ClothMesh, which must
// therefore outlive the cloth.
void Cloth::drawClothBuffers() const {
  if (!mesh_) return;
  GpuStream(&vb_, Int(sizeof(ClothVertex)));
  GpuIndices(&mesh_->cloth_indices);
  D.vtxDecl(VtxDeclMap.tryGet(VtxFormatKey{ClothVertexFlags, 0}));
  GpuDrawIndexedRange(PRIM_TRIANGLE_LIST, 0, vtxs(), 0, mesh_->cloth.triCount);
}

// Queues the cloth for the current phase and leaves the drawing to the draw lists. The buffer is
// refreshed only after the visibility test, so a cloth out of view costs no refill.
void Cloth::draw(const Vec &vel) {
  if (!soft_ || !Frustum(box())) return;
  updateBuffer();
  const Material &m = ClothMaterial(*mesh_);
  switch (Renderer.phase) {
    case RT_DEFERRED:
      // The mask keeps the slot within 0 to 3: slot 5 would use shader 1.
      if (ShaderTech *tech = mesh_->cloth_shader[Renderer.deferredSlot & 3]) DrawListAddCloth(*this, m, tech, vel);
      break;
    case RT_FORWARD:
      if (const ForwardSet *set = ClothForward(mesh_->cloth_forward)) DrawListAddCloth(*this, m, set, vel);
      break;
    default:
      if (ShaderTech *tech = mesh_->cloth_shader[0]) DrawListAddCloth(*this, m, tech, vel);
      break;
  }
}

// Needs only the mesh, not the visibility test, and adds nothing when the skin has no triangles.
void Cloth::drawSkin(const AnimatedSkeleton &skel) const {
  if (!mesh_ || !mesh_->skin.triCount) return;
  const Material &m = ClothMaterial(*mesh_);
  switch (Renderer.phase) {
    case RT_DEFERRED:
      // The queued entry points at the mesh's skin, so the mesh must stay alive until the lists
      // are drawn.
      if (ShaderTech *tech = mesh_->skin_shader[Renderer.deferredSlot & 3]) DrawListAddSkin(skel, DRAW_LIST_SOLID, m, tech).render = &mesh_->skin;
      // Shader 4 is the ambient one and adds a second entry for the same skin to its own list.
      if (ShaderTech *ambient = mesh_->skin_shader[4]) DrawListAddSkin(skel, DRAW_LIST_AMBIENT, m, ambient).render = &mesh_->skin;
      break;
    case RT_FORWARD:
      if (const ForwardSet *set = ClothForward(mesh_->skin_forward)) DrawListAddSkin(skel, DRAW_LIST_SOLID, m, set).render = &mesh_->skin;
      break;
    default:
      if (ShaderTech *tech = mesh_->skin_shader[0]) DrawListAddSkin(skel, DRAW_LIST_SOLID, m, tech).render = &mesh_->skin;
      break;
  }
}
}  // namespace XN

namespace XN {
// Null tells the caller to draw nothing. mesh_ is read unchecked because a finished create() sets
// it along with soft_. The buffer is brought up to date here, so callers can draw it directly.
ShaderTech *Cloth::visibleTech(Int mode) {
  if (!soft_ || !mesh_->cloth_shader[mode] || !Frustum(box())) return nullptr;
  updateBuffer();
  return mesh_->cloth_shader[mode];
}

void Cloth::drawOutline(const Color &color) {
  // Shader 6 is the outline pass, for the cloth and the skin alike.
  ShaderTech *tech = visibleTech(6);
  if (!tech) return;
  ClothSetOutline(ClothMaterial(*mesh_), color);
  SetOneMatrix(ClothIdentityMatrix);
  tech->begin();
  drawClothBuffers();
  // Puts the sampler states back after the direct draw, so that later drawing does not inherit
  // them.
  RestoreSamplerStates();
}

void Cloth::drawBehind(const Color &visible, const Color &behind) {
  // Shader 7 is the pass for parts hidden behind other objects.
  ShaderTech *tech = visibleTech(7);
  if (!tech) return;
  ClothSetBehind(ClothMaterial(*mesh_), visible, behind);
  SetOneMatrix(ClothIdentityMatrix);
  tech->begin();
  drawClothBuffers();
  RestoreSamplerStates();
}

void Cloth::drawSkinOutline(const AnimatedSkeleton &skel, const Color &color) const {
  ShaderTech *tech = mesh_ && mesh_->skin.triCount ? mesh_->skin_shader[6] : nullptr;
  if (!tech) return;
  // Unlike the cloth, the skin follows the skeleton, so its matrices are set in place of the
  // identity.
  skel.setMatrix();
  ClothSetOutline(ClothMaterial(*mesh_), color);
  ClothSkinWith(*tech, mesh_->skin);
}

void Cloth::drawSkinBehind(const AnimatedSkeleton &skel, const Color &visible, const Color &behind) const {
  ShaderTech *tech = mesh_ && mesh_->skin.triCount ? mesh_->skin_shader[7] : nullptr;
  if (!tech) return;
  skel.setMatrix();
  ClothSetBehind(ClothMaterial(*mesh_), visible, behind);
  ClothSkinWith(*tech, mesh_->skin);
}
}  // namespace XN
