#pragma once
// ActorShapes: a prepared list of shapes for one actor (Actor::create from a list): simple
// shapes, convex hulls and triangle meshes, each with its density, and the material the actor
// takes (null: the default material, not owned).
//
// Densities: every entry keeps the density it was added with; creation clamps each by the
// density rule (Actor.h) and multiplies it by the actor's. A tube becomes four oriented boxes
// (the backend has no tube): half extents (k, h/2, k) with k = r * sqrt(2) / 2, turned by 0,
// 22.5, 45 and 67.5 degrees about the tube's axis, each with density x 0.3927, so that the four
// together weigh about what the tube does (pi r^2 h x density).
//
// Hulls and meshes come from physics parts (PhysPart): their cooked meshes' backend objects,
// which every actor made from them shares (the Bullet shape is made once per mesh). Each such
// entry keeps one reference of the part's PhysMesh in mesh_refs, so the mesh outlives its part
// while the list holds it; the actor takes references of its own.
//
// Ownership: the list owns its entries and the references in mesh_refs (released last first
// when it goes), not the material. Not copied. Threads: one thread at a time; adding a hull or
// mesh part makes its backend objects under the physics lock.
#include "geometry/Shape.h"
#include "memory/Memc.h"

namespace XN {
class PhysicsMaterial;
struct PhysBody;
struct PhysMesh;
struct PhysPart;
namespace Backend {
class ConvexMesh;
class TriangleMesh;
}

class ActorShapes {
 public:
  struct ShapeEntry {
    Flt density;
    Shape shape;
  };
  struct ConvexEntry {
    Flt density;
    Vec scale;
    Backend::ConvexMesh *convex;
  };
  struct MeshEntry {
    Flt density;
    Vec scale;
    Backend::TriangleMesh *mesh;
  };

  Memc<ShapeEntry> shapes;
  Memc<ConvexEntry> convexes;
  Memc<MeshEntry> triangle_meshes;
  Memc<PhysMesh *> mesh_refs;  // one reference each
  PhysicsMaterial *material = nullptr;

  ActorShapes() = default;
  ~ActorShapes();
  ActorShapes(const ActorShapes &) = delete;
  ActorShapes &operator=(const ActorShapes &) = delete;

  Bool empty() const { return !shapes.elms() && !convexes.elms() && !triangle_meshes.elms(); }

  ActorShapes &add(const Ball &ball, Flt density = 1);
  ActorShapes &add(const Box &box, Flt density = 1);
  ActorShapes &add(const Capsule &capsule, Flt density = 1);
  ActorShapes &add(const OBox &obox, Flt density = 1);
  ActorShapes &add(const Tube &tube, Flt density = 1);
  ActorShapes &add(const Plane &plane);  // density 0
  // Box, oriented box, ball, capsule and tube by their overloads, a plane without its density;
  // every other kind adds nothing.
  ActorShapes &add(const Shape &shape, Flt density = 1);
  // A part with density max(density, 0) x max(part density, 0): a shape part's shape (scaled
  // unless scale equals (1, 1, 1) within 3.5e-5); a hull or mesh part's backend mesh (made now
  // when missing) with scale, unless it cannot be made; other parts add nothing.
  ActorShapes &add(const PhysPart &part, Flt density, const Vec &scale);
  ActorShapes &add(const PhysPart &part, const Vec &scale) { return add(part, 1, scale); }
  // Every part of the body in order as above with the body's density(); the list takes the
  // body's material when it has none yet.
  ActorShapes &add(const PhysBody &body, const Vec &scale);

 private:
  ActorShapes &addEntry(Flt density, const Shape &shape);
};

// The "minus" form the editor's capsule creation uses: the capsule moved by -offset.
inline Capsule operator-(Capsule capsule, const Vec &offset) {
  capsule.pos -= offset;
  return capsule;
}
}  // namespace XN
