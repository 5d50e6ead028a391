#pragma once
// Physics for a test: creates the physics object (nothing to load) and releases it at the end,
// with helpers that put backend balls and boxes into its scene. A physics object that cannot be
// made throws out of the constructor, which fails the test that wanted it (and only that test)
// where the engine's create would end the whole test program.
#include <stdexcept>

#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"

namespace XNTest {
class PhysicsWorld {
 public:
  explicit PhysicsWorld(int mode = 0) {
    if (!XN::Physics.createTry(u"Bin/", mode, 0)) throw std::runtime_error("the physics object could not be created");
  }
  ~PhysicsWorld() {
    XN::Physics.contactCallback(nullptr);
    XN::Physics.triggerCallback(nullptr);
    XN::Physics.del();
  }
  PhysicsWorld(const PhysicsWorld &) = delete;
  PhysicsWorld &operator=(const PhysicsWorld &) = delete;

  static XN::Backend::Scene &Scene() { return *XN::Physx.scene; }

  // A body of one shape at pos: dynamic when mass > 0.
  static XN::Backend::RigidActor *Body(XN::Backend::SHAPE_TYPE type, const XN::Vec &size, const XN::Vec &pos, float mass,
                                       unsigned group = 0, bool trigger = false, XN::Backend::Material *material = nullptr) {
    XN::Backend::ActorDesc desc;
    desc.shape.type = type;
    desc.shape.size = size;
    desc.shape.filter.word0 = group;
    desc.shape.trigger = trigger;
    desc.shape.material = material ? material : XN::Physics.mtrl_default.backend();
    desc.pose.pos = pos;
    desc.dynamic = mass > 0;
    desc.mass = mass > 0 ? mass : 1;
    return Scene().createActor(desc);
  }
  static XN::Backend::RigidActor *Ball(float radius, const XN::Vec &pos, unsigned group = 0, XN::Backend::Material *material = nullptr) {
    return Body(XN::Backend::SHAPE_SPHERE, XN::Vec(radius, radius, radius), pos, 1, group, false, material);
  }
  // A static box of half extents at pos.
  static XN::Backend::RigidActor *Floor(const XN::Vec &half, const XN::Vec &pos, unsigned group = 0, XN::Backend::Material *material = nullptr) {
    return Body(XN::Backend::SHAPE_BOX, half, pos, 0, group, false, material);
  }
  // Frames of 1/60 s.
  static void Run(int frames) {
    for (int i = 0; i < frames; i++) {
      XN::Physics.startSimulation(1.0f / 60);
      XN::Physics.stopSimulation();
    }
  }
};
}  // namespace XNTest
