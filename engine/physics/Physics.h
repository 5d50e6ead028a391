#pragma once
// Physics: the engine's one physics service (the global object Physics). A program calls
// create once; each frame brackets its physics work with startSimulation(dt) and
// stopSimulation(), and simulateSteps() runs further scheduled steps in between; del releases
// everything. The scene lives in the backend over Bullet (Physx, physics/Physx.h).
//
// Stepping: fixed steps of 1 / steps_per_second (variable steps in timestep mode 1), at most 16
// a frame; a frame that falls further behind runs 16 longer steps covering all the time. The
// first step starts in startSimulation, the rest run in simulateSteps and stopSimulation,
// which dispatch each step's contact and trigger reports on the calling thread and then
// update the vehicles (after every step in the editor's build, each update seeing that step's
// length as last_step_time; once after the stop in the tutorial's, over the frame's time). A dt that is negative or not finite adds nothing.
//
// Collision groups are 0..31: masks tell which groups collide (29 and 31 never do after
// create), the report table which pairs report contacts; changes act at the next step.
//
// Threads: the physics lock (lock) is taken for writing around every change of the scene or its
// objects, for reading around queries; stepping holds it only around simulate and fetch. The
// application's frame reaches simulateSteps and del through the installed calls, which a test
// may replace (PhysicsCalls). Without a scene every setter does nothing.
#include "base/Installed.h"
#include "math/Vec.h"
#include "memory/Memc.h"
#include "geometry/Shape.h"
#include "physics/ActorInfo.h"
#include "physics/PhysHit.h"
#include "physics/PhysicsMaterial.h"
#include "string/Str.h"
#include "thread/ReadWriteLock.h"

namespace XN {
// What create's mode sets up: the second extra material (mtrl_extra[0]) grips with friction 2.5
// or, sliding, has no friction at all.
enum PHYS_CREATE_MODE : Int { PHYS_CREATE_GRIPPING = 0, PHYS_CREATE_SLIDING = 1 };

class PhysicsClass;

// The two calls the application's frame and shut-down make; by default the physics object's
// own (PhysicsClass::runSteps, PhysicsClass::release).
struct PhysicsCalls {
  virtual ~PhysicsCalls() = default;
  virtual void simulateSteps();
  virtual void del();
};

// A vehicle the physics object updates after the simulation advanced.
struct PhysicsVehicle {
  virtual ~PhysicsVehicle() = default;
  virtual void update() = 0;
};

// One contact of a reported pair: force is the step's impulse divided by the step's length.
struct PhysContact {
  Vec pos, normal, force;
};
constexpr Int PhysContactsMax = 32;  // records passed per reported pair at most

using PhysContactCallback = void (*)(const ActorInfo &actor_a, const ActorInfo &actor_b, const PhysContact *contacts, Int count);
// state: 0 entered, 1 stays, 2 left.
using PhysTriggerCallback = void (*)(const ActorInfo &trigger, const ActorInfo &other, Int state);
// Tire friction factor of a wheel on a ground surface (1 by default).
using PhysWheelFriction = Flt (*)(const PhysicsMaterial &ground, const PhysicsMaterial &wheel, const ActorInfo &ground_actor, Int wheel_index);

class PhysicsClass : public Installed<PhysicsCalls> {
 public:
  PhysicsMaterial mtrl_default;  // used wherever no material is given; never released by its del
  PhysicsMaterial mtrl_extra[2]; // the two further built-in materials

  Bool simulated = false;       // this frame's simulation advanced
  Bool stepping = false;        // the pending start scheduled steps
  Bool simulated_prev = false;  // the previous frame's simulated
  Byte report[32][32] = {};     // non-zero: contacts between the two groups are reported
  Byte state = 0;               // 0 idle, 1 started without a step, 2 started with steps decided
  Int precision_requested = 0;  // 0: follow the display
  Int steps_per_second = 60;
  Int steps_left = 0;
  Int simulated_frames = 0;     // frames whose simulation advanced
  UInt collision_masks[32] = {};  // bit b of mask a: groups a and b collide
  Flt shape_offset = 0;         // contact offset of new shapes
  Flt update_time = 0;          // seconds the last frame spent in physics
  Flt simulate_time = 0;        // seconds spent in simulate calls this frame
  Flt last_step_time = 0;       // simulated seconds of the last finished frame
  Flt step_total = 0;           // simulated seconds scheduled by the pending start
  Flt last_step_time_prev = 0;
  Flt step_time = 1.0f / 60;
  Flt accumulated = 0;          // time not yet simulated
  Flt step_dt = 0;              // length of each step scheduled this frame
  Vec gravity_value{0, 0, 0};
  ReadWriteLock lock;           // the physics lock
  Int mode = 0;                 // create's second argument: a PHYS_CREATE_MODE
  Int timestep_mode = 0;        // 0 fixed steps, 1 variable steps
  PhysContactCallback contact_callback = nullptr;
  PhysTriggerCallback trigger_callback = nullptr;
  PhysWheelFriction wheel_friction = nullptr;
  Memc<PhysicsVehicle *> vehicles;  // simple vehicles, updated after the SDK ones

  PhysicsClass();

  // Makes the scene with the default materials of mode (PHYS_CREATE_MODE); a second call while
  // it exists does nothing. dll_path and reserved are accepted and unused (nothing is loaded). Stops the program with the create failure text
  // when the backend cannot make its world.
  PhysicsClass &create(const Str &dll_path, Int mode, Int reserved);
  // The same, answering false (nothing left made) where create stops the program.
  Bool createTry(const Str &dll_path, Int mode, Int reserved);
  Bool created() const;
  void del() { used().del(); }

  void startSimulation(Flt dt);
  void stopSimulation();
  void simulateSteps() { used().simulateSteps(); }
  // The physics object's own simulateSteps and del (what the installed calls run by default).
  void runSteps();
  void release();

  void precision(Int steps_per_second);
  void timestepMode(Int mode);
  void gravity(const Vec &gravity);
  const Vec &gravity() const { return gravity_value; }
  void ignore(Int group_a, Int group_b, Bool ignore = true);
  UInt collisionMask(Int group) const;
  void reportContact(Int group_a, Int group_b, Bool on);
  void dominance(Int group_a, Int group_b, Flt dominance_a, Flt dominance_b);
  Int actors() const;
  void shapeOffset(Flt offset);
  void contactCallback(PhysContactCallback fn) { contact_callback = fn; }
  void triggerCallback(PhysTriggerCallback fn) { trigger_callback = fn; }
  void wheelFriction(PhysWheelFriction fn);
  void updateVehicles();
  // Debug drawing: every actor of the scene (the last made first) whose world bounds the view
  // frustum may see, as white outlines through the immediate drawing layer (Actor::draw); under
  // the physics lock for reading; without a scene nothing. Main thread (drawing).
  void drawDebug();

  // Queries (PhysicsQueries.cpp): rays along move from pos, overlaps (cuts) and shapes swept
  // along move, against the actors whose group bit is in groups. Any thread: each holds the
  // physics lock for reading. Without a scene, with groups 0, or with a position, move or shape
  // that is not finite, the first-hit forms answer false and the all-hits forms report nothing,
  // and the backend is not asked. A first-hit form fills phys_hit (when given) with the nearest
  // hit and leaves it untouched when nothing is hit; an all-hits form reports every hit in the
  // backend's order (each overlapping actor once) until its callback answers false. The shape
  // forms take balls, boxes, oriented boxes and capsules; other shapes answer false.
  Bool ray(const Vec &pos, const Vec &move, PhysHit *phys_hit = nullptr, UInt groups = ~0u);
  void ray(const Vec &pos, const Vec &move, PhysHitCallback &callback, UInt groups = ~0u);
  Bool cuts(const Shape &shape, UInt groups = ~0u);
  void cuts(const Shape &shape, PhysCutsCallback &callback, UInt groups = ~0u);
  Bool sweep(const Shape &shape, const Vec &move, PhysHit *phys_hit = nullptr, UInt groups = ~0u);
  void sweep(const Shape &shape, const Vec &move, PhysHitCallback &callback, UInt groups = ~0u);
  // Sweeps the shape and moves it by move x frac on a hit, by the whole move otherwise; true on
  // a hit. A shape no sweep takes moves by the whole move.
  Bool move(Shape &shape, const Vec &move, UInt groups = ~0u);
  Bool move(Ball &ball, const Vec &move, UInt groups = ~0u);
  Bool move(Box &box, const Vec &move, UInt groups = ~0u);
  Bool move(OBox &obox, const Vec &move, UInt groups = ~0u);
  Bool move(Capsule &capsule, const Vec &move, UInt groups = ~0u);
  template <typename Solid> Bool cuts(const Solid &solid, UInt groups = ~0u) { return cuts(Shape(solid), groups); }
  template <typename Solid> void cuts(const Solid &solid, PhysCutsCallback &callback, UInt groups = ~0u) { cuts(Shape(solid), callback, groups); }
  template <typename Solid> Bool sweep(const Solid &solid, const Vec &move, PhysHit *phys_hit = nullptr, UInt groups = ~0u) {
    return sweep(Shape(solid), move, phys_hit, groups);
  }
  template <typename Solid> void sweep(const Solid &solid, const Vec &move, PhysHitCallback &callback, UInt groups = ~0u) {
    sweep(Shape(solid), move, callback, groups);
  }

 private:
  Bool setUp(const Str &dll_path, Int reserved);
  void runStep();  // one simulate and its time, under the lock
  void fetch();    // fetch results (and the editor's vehicle update), under the lock
};
extern PhysicsClass Physics;

// The tire friction factor used when none is installed: 1.
Flt DefaultWheelFriction(const PhysicsMaterial &ground, const PhysicsMaterial &wheel, const ActorInfo &ground_actor, Int wheel_index);
}  // namespace XN
