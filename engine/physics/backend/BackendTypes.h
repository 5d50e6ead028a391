#pragma once
// The plain records the physics backend exchanges with the engine: shape filter words, poses,
// shape descriptions, contact points and ray hits. No Bullet type appears here; the backend's
// own units convert (BulletForms.h).
#include "base/Types.h"
#include "math/Vec.h"

namespace XN::Backend {
class Material;
class RigidActor;

// The four filter words a shape carries: word 0 collision group, word 1 ignore id, word 2
// extra pair flags; word 3 is free for the caller.
struct FilterData {
  UInt word0 = 0, word1 = 0, word2 = 0, word3 = 0;
};

// A pose as the backend keeps it: an orientation quaternion (x, y, z, w) and a position.
struct Pose {
  Flt qx = 0, qy = 0, qz = 0, qw = 1;
  Vec pos{0, 0, 0};
};

// Pair flags a filter rule answers and the scene acts on.
enum PAIR_FLAG : UInt {
  PAIR_SOLVE_CONTACT = 0x1,      // the pair collides
  PAIR_TOUCH_FOUND = 0x4,        // report when touch begins
  PAIR_TOUCH_PERSISTS = 0x8,     // report every step while touching
  PAIR_TOUCH_LOST = 0x10,        // report when touch ends
  PAIR_CONTACT_POINTS = 0x200,   // reports carry the contact points
  PAIR_DISCRETE_CONTACT = 0x400, // contacts are generated
};
constexpr UInt PairTouchFlags = PAIR_TOUCH_FOUND | PAIR_TOUCH_PERSISTS | PAIR_TOUCH_LOST;

// A filter rule's answers.
enum FILTER_RESULT : UInt { FILTER_DEFAULT = 0, FILTER_SUPPRESS = 2 };

// What the filter rule sees of one shape.
struct ShapeFilter {
  FilterData data;
  Bool trigger;  // a trigger shape: reports overlaps, never collides
};
// The scene's filter rule: FILTER_SUPPRESS keeps the pair apart; otherwise pair_flags (0 on
// entry) tell what the pair does. Called under the backend lock; it must not call user code.
using FilterRule = UInt (*)(const ShapeFilter &a, const ShapeFilter &b, UInt &pair_flags);

enum SHAPE_TYPE : Byte { SHAPE_SPHERE, SHAPE_BOX };

// One shape of a rigid actor, at the actor's origin.
struct ShapeDesc {
  SHAPE_TYPE type = SHAPE_SPHERE;
  Vec size{0.5f, 0.5f, 0.5f};  // sphere: radius in x; box: half extents
  Material *material = nullptr;  // null: the scene's default material
  FilterData filter;
  Bool trigger = false;
  Flt contact_offset = 0.005f;  // distance at which contacts begin
};

// A rigid actor to make: static (mass 0) or dynamic.
struct ActorDesc {
  ShapeDesc shape;
  Pose pose;
  Bool dynamic = false;
  Flt mass = 1;  // dynamic actors only; must be positive
};

// One contact point of a touching pair: position, normal (from the second actor towards the
// first) and the impulse the step applied along it.
struct ContactPoint {
  Vec pos, normal, impulse;
};

// The closest hit of a ray.
struct RayHit {
  RigidActor *actor = nullptr;
  Vec pos{0, 0, 0}, normal{0, 0, 0};
  Flt dist = 0;
};
}  // namespace XN::Backend
