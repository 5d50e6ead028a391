#pragma once
// PhysBody: a list of physics parts (PhysPart) with a density, a bounding box and an optional
// physics material: what actors are made from (Actor::create, ActorShapes::add), the parts
// becoming the actor's shapes with the body's density() and the actor taking the material.
//
// Ownership: the body owns its parts (each holding its own mesh reference; copying copies them
// deeply, as PhysPart does), not the material. Threads: one thread at a time.
#include "geometry/Box.h"
#include "memory/Mems.h"
#include "physics/PhysPart.h"

namespace XN {
struct Color;
class PhysicsMaterial;

struct PhysBody {
  Flt density_value = 1;                // the body's own density; density() adds the material's
  Box box{Vec(0, 0, 0), Vec(0, 0, 0)};  // bounds of the parts
  PhysicsMaterial *material = nullptr;  // null: the default material
  Mems<PhysPart> parts;

  // density_value times the material's density when the body has a material.
  Flt density() const;
  // Debug drawing of every part (last first), as PhysPart::draw does; main thread.
  void draw(const Color &color) const;
};
}  // namespace XN
