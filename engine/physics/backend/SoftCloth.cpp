#include "physics/backend/SoftCloth.h"

#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <cmath>

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/ClothFabric.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
namespace {
// Nodes are kept this far from the helpers' surfaces.
constexpr btScalar SoftClothMargin = 0.02f;

Bool SoftClothFinite(const ClothParticle *p, Int count) {
  for (Int i = 0; i < count; i++)
    if (!std::isfinite(p[i].pos.x) || !std::isfinite(p[i].pos.y) || !std::isfinite(p[i].pos.z) || !std::isfinite(p[i].inv_mass) || p[i].inv_mass < 0)
      return false;
  return true;
}

void SoftClothMarkOwner(btCollisionObject &object, SoftCloth *cloth) {
  object.setUserIndex2(BackendClothTag);
  object.setUserPointer(cloth);
}

Flt SoftClothClamp01(Flt v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

SoftCloth *SoftCloth::Create(Scene &scene, const ClothFabric &fabric, const ClothParticle *particles, Int count) {
  if (!particles || count != fabric.particles() || !SoftClothFinite(particles, count)) {
    XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "SoftCloth::create: the particles do not fit the fabric");
    return nullptr;
  }
  SyncLocker lock(Lock());
  Scene::World &world = *scene.world_;
  std::vector<btVector3> positions(count);
  std::vector<btScalar> masses(count);
  for (Int i = 0; i < count; i++) {
    positions[i] = ToBullet(particles[i].pos);
    masses[i] = particles[i].inv_mass > 0 ? 1 / particles[i].inv_mass : 0;
  }
  SoftCloth *cloth = new SoftCloth;
  cloth->scene_ = &scene;
  btSoftBody *body = cloth->body_ = new btSoftBody(&world.dynamics.getWorldInfo(), count, positions.data(), masses.data());
  SoftClothMarkOwner(*body, cloth);
  body->getCollisionShape()->setMargin(SoftClothMargin);
  btSoftBody::Material *stretch = body->m_materials[0];
  stretch->m_kLST = 1;
  btSoftBody::Material *bend = body->appendMaterial();
  bend->m_kLST = 1;
  bend->m_kAST = 1;
  bend->m_kVST = 1;
  auto link = [&](const ClothLink &l, btSoftBody::Material *material) {
    body->appendLink(Int(l.a), Int(l.b), material, false);
    body->m_links[body->m_links.size() - 1].m_rl = l.rest;
  };
  for (const ClothLink &l : fabric.stretch()) link(l, stretch);
  for (const ClothLink &l : fabric.bending()) link(l, bend);
  body->m_cfg.kDP = 0;
  body->m_cfg.kMT = 0;
  body->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
  // The helpers are kinematic: full hardness, so a contact puts the node back on the surface.
  body->m_cfg.kKHR = 1;
  body->setPose(false, true);
  world.dynamics.addSoftBody(body);
  world.cloths.push_back(cloth);
  return cloth;
}

SoftCloth::~SoftCloth() {
  removeHelpers();
  Scene::World &world = *scene_->world_;
  world.dynamics.removeSoftBody(body_);
  delete body_;
}

void SoftCloth::release() {
  SyncLocker lock(Lock());
  std::vector<SoftCloth *> &list = scene_->world_->cloths;
  list.erase(std::find(list.begin(), list.end(), this));
  delete this;
}

Int SoftCloth::particles() const { return body_->m_nodes.size(); }

void SoftCloth::read(ClothParticle *dest) const {
  SyncLocker lock(Lock());
  for (int i = 0; i < body_->m_nodes.size(); i++) dest[i] = {FromBullet(body_->m_nodes[i].m_x), Flt(body_->m_nodes[i].m_im)};
}

void SoftCloth::write(const ClothParticle *src) {
  if (!SoftClothFinite(src, particles())) {
    XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "SoftCloth::write: a particle is not valid");
    return;
  }
  SyncLocker lock(Lock());
  for (int i = 0; i < body_->m_nodes.size(); i++) {
    btSoftBody::Node &n = body_->m_nodes[i];
    n.m_x = ToBullet(src[i].pos);
    n.m_q = n.m_x;
    n.m_im = src[i].inv_mass;
  }
  body_->m_bUpdateRtCst = true;
  body_->updateBounds();
}

void SoftCloth::bounds(Vec &min, Vec &max) const {
  SyncLocker lock(Lock());
  btVector3 lo = body_->m_nodes[0].m_x, hi = lo;
  for (int i = 1; i < body_->m_nodes.size(); i++) {
    lo.setMin(body_->m_nodes[i].m_x);
    hi.setMax(body_->m_nodes[i].m_x);
  }
  min = FromBullet(lo);
  max = FromBullet(hi);
}

void SoftCloth::removeHelpers() {
  Scene::World &world = *scene_->world_;
  for (btRigidBody *helper : helpers_) {
    world.dynamics.removeRigidBody(helper);
    world.dynamics.getWorldInfo().m_sparsesdf.RemoveReferences(helper->getCollisionShape());
    delete helper->getCollisionShape();
    delete helper;
  }
  helpers_.clear();
}

void SoftCloth::makeHelpers() {
  removeHelpers();
  auto add = [&](btCollisionShape *shape, const btVector3 &at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform.setOrigin(at);
    btRigidBody *helper = new btRigidBody(info);
    helper->setCollisionFlags(helper->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    helper->setActivationState(DISABLE_DEACTIVATION);
    SoftClothMarkOwner(*helper, this);
    scene_->world_->dynamics.addRigidBody(helper);
    helpers_.push_back(helper);
  };
  for (size_t i = 0; i < centres_.size(); i++) {
    btSphereShape *sphere = new btSphereShape(radii_[i]);
    add(sphere, ToBullet(centres_[i]));
  }
  for (const std::array<UInt, 2> &p : pairs_) {
    if (p[0] >= centres_.size() || p[1] >= centres_.size()) continue;
    btVector3 a = ToBullet(centres_[p[0]]), b = ToBullet(centres_[p[1]]), mid = (a + b) * 0.5f;
    btVector3 at[2] = {a - mid, b - mid};
    btScalar r[2] = {radii_[p[0]], radii_[p[1]]};
    add(new btMultiSphereShape(at, r, 2), mid);
  }
}

void SoftCloth::balls(const Vec *centres, const Flt *radii, Int count) {
  count = std::clamp(count, 0, SoftClothBallsMax);
  for (Int i = 0; i < count; i++)
    if (!std::isfinite(centres[i].x) || !std::isfinite(centres[i].y) || !std::isfinite(centres[i].z) || !std::isfinite(radii[i]) || radii[i] < 0) {
      XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "SoftCloth::balls: a ball is not valid");
      return;
    }
  SyncLocker lock(Lock());
  centres_.assign(centres, centres + count);
  radii_.assign(radii, radii + count);
  makeHelpers();
}

void SoftCloth::capsules(const UInt *pairs, Int count) {
  count = std::clamp(count, 0, SoftClothBallsMax);
  SyncLocker lock(Lock());
  pairs_.clear();
  for (Int i = 0; i < count; i++) pairs_.push_back({pairs[i * 2], pairs[i * 2 + 1]});
  makeHelpers();
}

Int SoftCloth::helpers() const {
  SyncLocker lock(Lock());
  return Int(helpers_.size());
}

void SoftCloth::sleep(Bool on) {
  SyncLocker lock(Lock());
  if (on)
    body_->setActivationState(ISLAND_SLEEPING);
  else
    body_->forceActivationState(ACTIVE_TAG);
}

Bool SoftCloth::sleeping() const {
  SyncLocker lock(Lock());
  return !body_->isActive();
}

void SoftCloth::bendingStiffness(Flt stiffness) {
  SyncLocker lock(Lock());
  body_->m_materials[1]->m_kLST = SoftClothClamp01(stiffness);
  body_->m_bUpdateRtCst = true;
}

Flt SoftCloth::bendingStiffness() const {
  SyncLocker lock(Lock());
  return body_->m_materials[1]->m_kLST;
}

void SoftCloth::term(SOFT_CLOTH_TERM term, Flt value) {
  SyncLocker lock(Lock());
  value = SoftClothClamp01(value);
  btSoftBody::Config &cfg = body_->m_cfg;
  switch (term) {
    case SOFT_DAMPING: cfg.kDP = value; break;
    case SOFT_DRAG: cfg.kDG = value; break;
    case SOFT_LIFT: cfg.kLF = value; break;
    case SOFT_POSE: cfg.kMT = value; break;
    default: break;
  }
}

Flt SoftCloth::term(SOFT_CLOTH_TERM term) const {
  SyncLocker lock(Lock());
  const btSoftBody::Config &cfg = body_->m_cfg;
  switch (term) {
    case SOFT_DAMPING: return cfg.kDP;
    case SOFT_DRAG: return cfg.kDG;
    case SOFT_LIFT: return cfg.kLF;
    case SOFT_POSE: return cfg.kMT;
    default: return 0;
  }
}

Int SoftCloth::iterations(Flt dt) const {
  Flt n = std::ceil(frequency_ * dt - 1e-4f);
  return n >= 1 && n < 1e6f ? Int(n) : 1;
}

SoftCloth *SoftCloth::Of(const btCollisionObject *object) {
  return object && object->getUserIndex2() == BackendClothTag ? static_cast<SoftCloth *>(object->getUserPointer()) : nullptr;
}

void SoftCloth::afterStep() {
  if (centres_.empty() || !body_->isActive()) return;
  // Bullet's contacts are soft and the links solved after them may pull a node back in: every
  // free node is put back on the surface of a helper it ended inside, losing its inward speed.
  auto push_out = [](btSoftBody::Node &n, const btVector3 &centre, btScalar r) {
    btVector3 d = n.m_x - centre;
    btScalar len2 = d.length2();
    if (len2 >= r * r) return;
    btVector3 out = len2 > SIMD_EPSILON ? d / btSqrt(len2) : btVector3(0, 1, 0);
    n.m_x = centre + out * r;
    btScalar inward = n.m_v.dot(out);
    if (inward < 0) n.m_v -= out * inward;
  };
  for (int i = 0; i < body_->m_nodes.size(); i++) {
    btSoftBody::Node &n = body_->m_nodes[i];
    if (n.m_im <= 0) continue;
    for (size_t b = 0; b < centres_.size(); b++) push_out(n, ToBullet(centres_[b]), radii_[b] + SoftClothMargin * 0.5f);
    for (const std::array<UInt, 2> &p : pairs_) {
      if (p[0] >= centres_.size() || p[1] >= centres_.size()) continue;
      // The closest point of the axis, with the radius there.
      btVector3 a = ToBullet(centres_[p[0]]), ab = ToBullet(centres_[p[1]]) - a;
      btScalar len2 = ab.length2(), t = len2 > SIMD_EPSILON ? btClamped((n.m_x - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
      push_out(n, a + ab * t, radii_[p[0]] + (radii_[p[1]] - radii_[p[0]]) * t + SoftClothMargin * 0.5f);
    }
  }
  body_->updateBounds();
}

void SoftCloth::beforeStep(Flt dt) {
  body_->m_cfg.piterations = iterations(dt);
  if (!body_->isActive()) return;
  if (acceleration_.x != 0 || acceleration_.y != 0 || acceleration_.z != 0) body_->addVelocity(ToBullet(acceleration_ * dt));
}
}  // namespace XN::Backend
