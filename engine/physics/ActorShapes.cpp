/*
 * Collects the shapes, hulls and meshes from which an actor is later created. Simple shapes end in
 * addEntry(), where the general Shape overload first picks the typed one by its tag. A body passes
 * its parts one at a time to the part overload, which handles simple shapes itself and takes hulls
 * and meshes from the part's PhysMesh. Those entries point into the mesh, so each holds a counted
 * reference that the destructor gives back.
 */
#include "physics/ActorShapes.h"

#include "math/Constants.h"
#include "math/VecCompare.h"
#include "physics/PhysBody.h"
#include "base/Atomic.h"

namespace XN {
namespace {
// Each square section has area 2 r^2, so four at this share give 8 * 0.3927 r^2, about 3.1416 r^2.
constexpr Flt TubeBoxShare = 0.3927f;  // each of the four boxes' share of the tube's density
// A square repeats every 90 degrees, so four turns of 22.5 degrees space the corners evenly around
// the circle.
constexpr Flt TubeBoxTurn = PI / 8;
}  // namespace

ActorShapes &ActorShapes::addEntry(Flt density, const Shape &shape) {
  ShapeEntry &e = shapes.New();
  e.density = density;
  e.shape = shape;
  return *this;
}

ActorShapes &ActorShapes::add(const Ball &ball, Flt density) { return addEntry(density, Shape(ball)); }
ActorShapes &ActorShapes::add(const Box &box, Flt density) { return addEntry(density, Shape(box)); }
ActorShapes &ActorShapes::add(const Capsule &capsule, Flt density) { return addEntry(density, Shape(capsule)); }
ActorShapes &ActorShapes::add(const OBox &obox, Flt density) { return addEntry(density, Shape(obox)); }
ActorShapes &ActorShapes::add(const Plane &plane) { return addEntry(0, Shape(plane)); }

ActorShapes &ActorShapes::add(const Tube &tube, Flt density) {
  // Half the side of the square inscribed in the tube's circle: r = 2 gives about 1.414, which
  // puts the corners at distance 2.
  Flt k = tube.r * 1.414213562373095f * 0.5f;
  OBox obox{Box(Vec(-k, -tube.h / 2, -k), Vec(k, tube.h / 2, k)), Matrix().setPosUp(tube.pos, tube.up)};
  Matrix3 turn;
  turn.setRotate(tube.up, TubeBoxTurn);
  for (int i = 0; i < 4; i++) {
    Matrix3 &orn = obox.matrix;
    // The turns add up in the same box; the first pass leaves it unturned.
    if (i) orn.mul(turn, orn);
    add(obox, density * TubeBoxShare);
  }
  return *this;
}

ActorShapes &ActorShapes::add(const Shape &shape, Flt density) {
  switch (shape.type) {
    case SHAPE_BOX: return add(shape.box, density);
    case SHAPE_OBOX: return add(shape.obox, density);
    case SHAPE_BALL: return add(shape.ball, density);
    case SHAPE_CAPSULE: return add(shape.capsule, density);
    case SHAPE_TUBE: return add(shape.tube, density);
    case SHAPE_PLANE: return add(shape.plane);
    default: return *this;
  }
}

ActorShapes::~ActorShapes() {
  for (Int i = mesh_refs.elms(); --i >= 0;) mesh_refs[i]->release();
}

ActorShapes &ActorShapes::add(const PhysPart &part, Flt density, const Vec &scale) {
  // Each factor is clamped before multiplying, so two negative densities cannot make a positive
  // one.
  Flt d = (density > 0 ? density : 0) * (part.density > 0 ? part.density : 0);
  switch (part.type) {
    case PHYS_SHAPE: {
      if (Equal(scale, Vec(1, 1, 1))) return add(part.shape, d);
      // Scales a copy, since the part is only borrowed.
      Shape scaled = part.shape;
      return add(scaled.scale(scale), d);
    }
    case PHYS_CONVEX:
    case PHYS_MESH: {
      PhysMesh *mesh = part.mesh;
      if (!mesh || !mesh->createSdkObjects()) return *this;
      if (part.type == PHYS_CONVEX && mesh->convex)
        convexes.New() = ConvexEntry{d, scale, mesh->convex};
      else if (part.type == PHYS_MESH && mesh->tri_mesh)
        triangle_meshes.New() = MeshEntry{d, scale, mesh->tri_mesh};
      else
        return *this;
      // Reached only when an entry was added, so references and mesh entries stay equal in number.
      // The count is atomic because other holders may share the mesh.
      AtomicInc(mesh->refs);
      mesh_refs.New() = mesh;
      return *this;
    }
    default: return *this;
  }
}

ActorShapes &ActorShapes::add(const PhysBody &body, const Vec &scale) {
  if (!material) material = body.material;
  Flt d = body.density();
  for (Int i = 0; i < body.parts.elms(); i++) add(body.parts[i], d, scale);
  return *this;
}
}  // namespace XN
