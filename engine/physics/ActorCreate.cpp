// Actor creation: shapes and shape lists into backend actors, with their mass properties.
#include <cmath>
#include <vector>

#include "base/Variant.h"
#include "geometry/Shape.h"
#include "physics/Actor.h"
#include "math/MathConstants.h"
#include "math/VecCompare.h"
#include "mesh/MeshBase.h"
#include "physics/ActorMass.h"
#include "physics/ActorShapes.h"
#include "physics/PhysBody.h"
#include "physics/PhysPose.h"
#include "physics/SolidShape.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"
#include "base/Atomic.h"

namespace XN {
namespace {
// Turns shapes, shape lists and body parts into one backend actor. Solids, planes and lists are
// gathered in a Build, which sums their mass, and make hands it to the scene before setting group
// and material. Lists, tubes, cooked meshes and, in the editor's build, capsules pass through
// tryCreateList; other single solids pass through tryCreateOne. The previous actor is deleted
// first, so a failed call does not keep it. Success can also mean no actor, as for an empty list.
// Nested calls take Physics.lock again, so it has to be re-enterable by the thread holding it.
Bool UsableScale(const Vec &v) { return FiniteVec(v) && v.x != 0 && v.y != 0 && v.z != 0; }

}  // namespace

// For a kinematic actor 0 and -3 both become 1; otherwise -3 becomes 0. Because of this the choice
// between dynamic and static is made on the raw density, not on this result.
Flt ActorDensity(Flt density, Bool kinematic) {
  if (kinematic) return density > 0 ? density : 1;
  return density < 0 ? 0 : density;
}

// The shapes of an actor in the making and the mass their densities give.
struct Actor::Build {
  std::vector<Backend::ShapeDesc> shapes;
  // Running sum over solids and hulls, relative to the actor. Planes and triangle meshes add
  // nothing, so it can stay at zero.
  MassProps mass;

  // The returned reference lasts only until the next add, which may reallocate the vector.
  Backend::ShapeDesc &add(Backend::SHAPE_TYPE type, const Vec &size, const Matrix &local) {
    Backend::ShapeDesc &d = shapes.emplace_back();
    d.type = type;
    d.size = size;
    d.local = MatrixToPose(local);
    d.material = Physics.mtrl_default.backend();
    d.contact_offset = Physics.shape_offset;
    return d;
  }
  // A solid (PlaceSolid) whose centre lies at offset from the actor.
  void addSolid(const Shape &shape, const SolidPlacement &at, const Vec &offset, Flt density) {
    Matrix local(at.orn);
    local.pos = offset;
    Vec size;
    Backend::SHAPE_TYPE kind = SolidKind(shape, size);
    // The same local matrix places the shape and its mass, so the two cannot drift apart.
    add(kind, size, local);
    switch (kind) {
      case Backend::SHAPE_SPHERE: mass += BallMass(size.x, density, offset); break;
      case Backend::SHAPE_BOX: mass += BoxMass(size, density, local); break;
      default: mass += CapsuleMass(size.x, size.y, density, local); break;
    }
  }
  // A cooked hull or mesh (the other null) with its scale; false for a scale that is not
  // finite or holds a zero.
  Backend::ShapeDesc *addCooked(const Backend::ConvexMesh *convex, const Backend::TriangleMesh *mesh, const Vec &scale) {
    if (!UsableScale(scale)) return nullptr;
    Backend::ShapeDesc &d = add(convex ? Backend::SHAPE_CONVEX : Backend::SHAPE_TRIANGLE_MESH, scale, MatrixIdentity);
    d.convex = convex;
    d.triangle_mesh = mesh;
    return &d;
  }
  // A plane through pos with normal; false for a non-finite plane or a zero normal.
  Bool addPlane(const Plane &plane) {
    if (!FiniteVec(plane.pos) || !FiniteVec(plane.normal) || !Dot(plane.normal, plane.normal)) return false;
    Matrix local;
    local.setPosRight(plane.pos, plane.normal);
    add(Backend::SHAPE_PLANE, Vec(1, 1, 1), local);
    return true;
  }
};

// Build must outlive the createActor call, as the descriptor points into its vector. A kinematic
// body counts as dynamic for the backend, so it gets mass and inertia even when dynamic_body is
// false.
Bool Actor::make(const Build &build, const Vec &pos, Bool dynamic_body, Bool kinematic_body, PhysicsMaterial *material_) {
  Backend::ActorDesc desc;
  desc.shapes = build.shapes.data();
  desc.shape_count = Int(build.shapes.size());
  desc.pose.pos = pos;
  desc.dynamic = dynamic_body || kinematic_body;
  desc.kinematic = kinematic_body;
  if (desc.dynamic) {
    const MassProps &m = build.mass;
    if (m.mass > 0) {
      desc.mass = Flt(m.mass);
      desc.mass_center = Vec(m.center);
      for (int r = 0; r < 3; r++) desc.inertia[r] = Vec(Flt(m.inertia[r][0]), Flt(m.inertia[r][1]), Flt(m.inertia[r][2]));
    } else {  // nothing with a mass (meshes only): a unit body at the origin
      desc.mass = 1;
      desc.inertia[0] = Vec(1, 0, 0);
      desc.inertia[1] = Vec(0, 1, 0);
      desc.inertia[2] = Vec(0, 0, 1);
    }
  }
  actor = Physx.scene->createActor(desc);
  if (!actor) return false;
  // Null for a static actor, otherwise the same pointer as actor; the continuous collision calls
  // test it to tell the two apart.
  dynamic = desc.dynamic ? actor : nullptr;
  group(0);
  applyMaterial(material_);
  return true;
}

// Places the actor at the anchor, or at the solid's own centre when there is none, and offsets the
// shape by the difference. A ball centred at (5, 0, 0) with anchor (2, 0, 0) gives an actor at (2,
// 0, 0) with its shape at (3, 0, 0).
Bool Actor::tryCreateOne(const Shape &shape, Flt density, const Vec *anchor, Bool kinematic_body) {
  WriteLocker lock(Physics.lock);
  del();
  SolidPlacement at;
  if (!Physx.scene || !std::isfinite(density) || (anchor && !FiniteVec(*anchor)) || !PlaceSolid(shape, at)) return false;
  Vec pos = anchor ? *anchor : at.center;
  Build build;
  build.addSolid(shape, at, at.center - pos, ActorDensity(density, kinematic_body));
  return make(build, pos, density > 0, kinematic_body, nullptr);
}

Bool Actor::tryCreate(const Ball &ball, Flt density, const Vec *anchor, Bool kinematic_body) { return tryCreateOne(Shape(ball), density, anchor, kinematic_body); }
Bool Actor::tryCreate(const Box &box, Flt density, const Vec *anchor, Bool kinematic_body) { return tryCreateOne(Shape(box), density, anchor, kinematic_body); }
Bool Actor::tryCreate(const OBox &obox, Flt density, const Vec *anchor, Bool kinematic_body) { return tryCreateOne(Shape(obox), density, anchor, kinematic_body); }

Bool Actor::tryCreate(const Capsule &capsule, Flt density, const Vec *anchor, Bool kinematic_body) {
  if (!EditorBuild()) return tryCreateOne(Shape(capsule), density, anchor, kinematic_body);
  // The editor's build: a one-shape list around the anchor, then the actor moved there.
  WriteLocker lock(Physics.lock);
  Vec at = anchor ? *anchor : capsule.pos;
  ActorShapes shapes;
  // The entry density of 1 is neutral: tryCreateList multiplies it by density, so the capsule ends
  // up with the density passed in.
  shapes.add(capsule - at, 1);
  return tryCreateList(shapes, density, kinematic_body, &at);
}

Bool Actor::tryCreate(const Tube &tube, Flt density, const Vec *anchor, Bool kinematic_body) {
  WriteLocker lock(Physics.lock);
  Vec at = anchor ? *anchor : tube.pos;
  // The negated comparisons also reject NaN, which a plain r <= 0 would let through. This exit
  // comes before tryCreateList, so it has to delete the old actor itself.
  if (!FiniteVec(at) || !(tube.r > 0) || !(tube.h > 0) || !std::isfinite(tube.r) || !std::isfinite(tube.h)) {
    del();
    return false;
  }
  Tube moved = tube;
  moved.pos -= at;
  ActorShapes shapes;
  shapes.add(moved, 1);
  return tryCreateList(shapes, density, kinematic_body, &at);
}

Bool Actor::tryCreate(const Plane &plane) {
  WriteLocker lock(Physics.lock);
  del();
  Build build;
  if (!Physx.scene || !build.addPlane(plane)) return false;
  // The actor stays at the origin and is static; the plane's position and direction live in the
  // shape's local pose.
  return make(build, Vec(0, 0, 0), false, false, nullptr);
}

Bool Actor::tryCreate(const Shape &shape, Flt density, const Vec *anchor, Bool kinematic_body) {
  switch (shape.type) {
    case SHAPE_NONE: del(); return true;
    case SHAPE_BOX: return tryCreate(shape.box, density, anchor, kinematic_body);
    case SHAPE_OBOX: return tryCreate(shape.obox, density, anchor, kinematic_body);
    case SHAPE_BALL: return tryCreate(shape.ball, density, anchor, kinematic_body);
    case SHAPE_CAPSULE: return tryCreate(shape.capsule, density, anchor, kinematic_body);
    case SHAPE_TUBE: return tryCreate(shape.tube, density, anchor, kinematic_body);
    case SHAPE_PLANE: return tryCreate(shape.plane);
    default: del(); return false;
  }
}

Bool Actor::tryCreate(ActorShapes &shapes, Flt density, Bool kinematic_body) { return tryCreateList(shapes, density, kinematic_body, nullptr); }

// Builds one actor at the origin from the whole list, then moves it to place if given, so entries
// must already be relative to that point. A single entry with a density of zero or less, or any
// triangle mesh, makes a non-kinematic actor static.
Bool Actor::tryCreateList(ActorShapes &list, Flt density, Bool kinematic_body, const Vec *place) {
  WriteLocker lock(Physics.lock);
  del();
  // Tested before the scene, so an empty list succeeds even without one and leaves no actor.
  if (list.empty()) return true;
  if (!Physx.scene || !std::isfinite(density)) return false;
  Bool dynamic_body = density > 0 && !list.triangle_meshes.elms();
  Flt d = ActorDensity(density, kinematic_body);
  Build build;
  Bool plane = false;
  for (Int i = 0; i < list.shapes.elms(); i++) {
    const ActorShapes::ShapeEntry &e = list.shapes[i];
    if (!std::isfinite(e.density)) return false;
    if (!(e.density > 0)) dynamic_body = false;
    if (e.shape.type == SHAPE_PLANE) {
      if (!build.addPlane(e.shape.plane)) return false;
      plane = true;
      continue;
    }
    // Other kinds add no shape here, yet their density was already checked above and can still
    // make the actor static.
    if (e.shape.type != SHAPE_BALL && e.shape.type != SHAPE_BOX && e.shape.type != SHAPE_OBOX && e.shape.type != SHAPE_CAPSULE) continue;
    SolidPlacement at;
    if (!PlaceSolid(e.shape, at)) return false;
    // Entry and overall densities multiply: 3 in the entry and 2 overall give 6.
    build.addSolid(e.shape, at, at.center, ActorDensity(e.density, kinematic_body) * d);
  }
  for (Int i = 0; i < list.convexes.elms(); i++) {
    const ActorShapes::ConvexEntry &e = list.convexes[i];
    // The cooked hull is read back into vertices and triangles because HullMass computes from
    // those.
    MeshBase hull;
    if (!std::isfinite(e.density) || !e.convex || !build.addCooked(e.convex, nullptr, e.scale) || !hull.create(*e.convex)) return false;
    if (!(e.density > 0)) dynamic_body = false;
    build.mass += HullMass(hull.position, hull.triVertices, hull.triCount, e.scale, ActorDensity(e.density, kinematic_body) * d);
  }
  for (Int i = 0; i < list.triangle_meshes.elms(); i++) {
    const ActorShapes::MeshEntry &e = list.triangle_meshes[i];
    if (!e.mesh || !build.addCooked(nullptr, e.mesh, e.scale)) return false;
  }
  // Planes belong to static actors only.
  if ((plane && (dynamic_body || kinematic_body)) || !make(build, Vec(0, 0, 0), dynamic_body, kinematic_body, list.material)) return false;
  // References are taken only once the actor exists, so the failing returns above have none to
  // give back. A mesh listed twice is counted twice.
  meshes.setNum(list.mesh_refs.elms());
  for (Int i = 0; i < meshes.elms(); i++) {
    meshes[i] = list.mesh_refs[i];
    AtomicInc(meshes[i]->refs);
  }
  if (place) pos(*place);
  return true;
}

Bool Actor::tryCreate(const PhysPart &part, Flt density, const Vec &scale, Bool kinematic_body) {
  switch (part.type) {
    case PHYS_SHAPE: {
      // The shape at its own place on an actor at the origin.
      Shape shape = part.shape;
      if (!Equal(scale, Vec(1, 1, 1))) shape.scale(scale);
      Vec origin(0, 0, 0);
      // Each density is clamped before multiplying; otherwise -2 and -3 would give 6 and a dynamic
      // actor instead of 0 and a static one. The origin as anchor keeps the shape's own offset
      // from the actor.
      return tryCreate(shape, ActorDensity(density, kinematic_body) * ActorDensity(part.density, kinematic_body), &origin, kinematic_body);
    }
    case PHYS_CONVEX:
    case PHYS_MESH: {
      WriteLocker lock(Physics.lock);
      del();
      if (!Physx.scene) return false;
      ActorShapes shapes;
      shapes.add(part, 1, scale);  // entry density: the part's, clamped at 0
      // Must be caught here, since tryCreateList treats an empty list as success.
      if (shapes.empty()) return false;  // no backend mesh
      return tryCreateList(shapes, density, kinematic_body, nullptr);
    }
    default: del(); return true;
  }
}

Bool Actor::tryCreate(const PhysBody &phys, Flt density, const Vec &scale, Bool kinematic_body) {
  switch (phys.parts.elms()) {
    case 0: del(); return true;
    case 1: {
      WriteLocker lock(Physics.lock);
      // The body's density scales the caller's, so 0.5 and 4 pass 2 on to the part, which
      // multiplies in its own.
      Flt d = ActorDensity(phys.density(), kinematic_body) * ActorDensity(density, kinematic_body);
      if (!tryCreate(phys.parts[0], d, scale, kinematic_body)) return false;
      // The part's creation is not given the body's material, so it is applied afterwards. A part
      // that yields no shape succeeds without an actor, hence the test.
      if (actor) applyMaterial(phys.material);
      return true;
    }
    default: {
      ActorShapes shapes;
      shapes.add(phys, scale);
      return tryCreateList(shapes, density, kinematic_body, nullptr);
    }
  }
}
}  // namespace XN
