#pragma once
// The plain records the physics backend exchanges with the engine: shape filter words, poses,
// shape descriptions, contact points and ray hits. No Bullet type appears here; the backend's
// own units convert (BulletForms.h).
#include "base/Types.h"
#include "math/Vec.h"

namespace XN::Backend {
class ConvexMesh;
class Material;
class RigidActor;
class TriangleMesh;

// The four filter words a shape carries: word 0 collision group, word 1 ignore id, word 2
// extra pair flags; word 3 is free for the caller.
struct FilterData {
  UInt word0 = 0, word1 = 0, word2 = 0, word3 = 0;
  bool operator==(const FilterData &) const = default;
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

// Shape kinds. A capsule lies along its local x axis; a plane's solid side is behind its normal.
enum SHAPE_TYPE : Byte { SHAPE_SPHERE, SHAPE_BOX, SHAPE_CAPSULE, SHAPE_PLANE, SHAPE_CONVEX, SHAPE_TRIANGLE_MESH };

// Shape flags: what a shape takes part in (a new shape has all three).
enum SHAPE_FLAG : Byte {
  SHAPE_SIMULATION = 0x1,     // collides (ignored for triggers, which never do)
  SHAPE_QUERY = 0x2,          // is hit by rays
  SHAPE_VISUALIZATION = 0x8,  // is drawn by debug drawing
};
constexpr Byte ShapeFlagsDefault = SHAPE_SIMULATION | SHAPE_QUERY | SHAPE_VISUALIZATION;

// One shape of a rigid actor. The shapes of one actor share one surface: its material, filter
// words, trigger and flags, and contact offset are those of its first shape.
struct ShapeDesc {
  SHAPE_TYPE type = SHAPE_SPHERE;
  // sphere: radius in x; box: half extents; capsule: radius in x and half the length of its
  // axis segment in y; convex and triangle mesh: scale per axis (no zero component); plane:
  // unused.
  Vec size{0.5f, 0.5f, 0.5f};
  Pose local;  // the shape's place on its actor; a plane passes through local.pos, normal local x
  // SHAPE_CONVEX: the cooked hull; SHAPE_TRIANGLE_MESH: the cooked mesh (CookedMeshes.h). The
  // actor shares the mesh's Bullet shape (one use of it while the actor lives), so the record
  // may be released after creation; the actor's records hold null.
  const ConvexMesh *convex = nullptr;
  const TriangleMesh *triangle_mesh = nullptr;
  Material *material = nullptr;  // null: the scene's default material
  FilterData filter;
  Bool trigger = false;
  Byte flags = ShapeFlagsDefault;
  Flt contact_offset = 0.005f;  // distance at which contacts begin; the margin of hulls and meshes
};

// A rigid actor to make: static (mass 0), dynamic, or kinematic (moved only by its owner, never
// asleep, unmoved by contacts).
struct ActorDesc {
  ShapeDesc shape;                    // the one shape, unless shapes is given
  const ShapeDesc *shapes = nullptr;  // shape_count shapes in place of shape
  Int shape_count = 0;
  Pose pose;  // the actor's pose; the shapes' local poses are relative to it
  Bool dynamic = false;
  Bool kinematic = false;  // with dynamic only
  Flt mass = 1;            // dynamic actors only; must be positive
  // Dynamic actors: the centre of mass in actor space and the inertia tensor about it in actor
  // axes (rows). A zero tensor asks Bullet's own estimate for a lone shape at the centre.
  Vec mass_center{0, 0, 0};
  Vec inertia[3] = {Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0)};
};

// One contact point of a touching pair: position, normal (from the second actor towards the
// first) and the impulse the step applied along it.
struct ContactPoint {
  Vec pos, normal, impulse;
};

// A hit of a ray or a swept shape: dist along the direction.
struct RayHit {
  RigidActor *actor = nullptr;
  Int face = -1;  // the triangle hit on a triangle mesh; -1 for other shapes
  Vec pos{0, 0, 0}, normal{0, 0, 0};
  Flt dist = 0;
};

// Which hits a closest-hit ray may end on: asked of each hit nearer than the one kept, under the
// backend lock (so it reads only what it is given and calls nothing of the backend). The skip
// actor's shapes are not even tested.
struct RayFilter {
  virtual ~RayFilter() = default;
  virtual Bool accept(const RayHit &hit) const = 0;
  const RigidActor *skip = nullptr;
};
}  // namespace XN::Backend
