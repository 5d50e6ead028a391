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
// Hulls and meshes come as geometry records (MeshBase): a hull's positions (4 to 256) and the
// triangles of its faces (outward), a mesh's positions and triangles. Creation reads them (the
// actor keeps its own copies); a record must stay unchanged until then.
//
// Ownership: the list owns its entries, not the records they name. Not copied. Threads: one
// thread at a time.
#include "geometry/Shape.h"
#include "memory/Memc.h"

namespace XN {
class PhysicsMaterial;
struct MeshBase;

class ActorShapes {
 public:
  struct ShapeEntry {
    Flt density;
    Shape shape;
  };
  struct MeshEntry {
    Flt density;
    Vec scale;
    const MeshBase *mesh;
  };

  Memc<ShapeEntry> shapes;
  Memc<MeshEntry> convexes;
  Memc<MeshEntry> triangle_meshes;
  PhysicsMaterial *material = nullptr;

  ActorShapes() = default;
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
  ActorShapes &addConvex(const MeshBase &hull, Flt density, const Vec &scale);
  ActorShapes &addMesh(const MeshBase &mesh, Flt density, const Vec &scale);

 private:
  ActorShapes &addEntry(Flt density, const Shape &shape);
};

// The "minus" form the editor's capsule creation uses: the capsule moved by -offset.
inline Capsule operator-(Capsule capsule, const Vec &offset) {
  capsule.pos -= offset;
  return capsule;
}
}  // namespace XN
