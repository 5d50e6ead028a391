// The creations that end the program when the actor cannot be made, with texts that name the
// call and its arguments (densities as passed, before any clamping).
#include "services/ErrorExit.h"
#include "geometry/Shape.h"
#include "physics/Actor.h"
#include "physics/PhysBody.h"
#include "physics/Physics.h"
#include "string/Str.h"

namespace XN {
namespace {
constexpr CChar8 CreateFailure[] = "Can't create actor:\nActor.create(";

[[noreturn]] void CreateFailed(const Str &text) {
  if (!Physics.created()) ErrorExit(u"Attempting to create an actor without creating Physics first.");
  ErrorExit(text);
}

CChar8 *Available(Bool yes) { return yes ? "Yes\n" : "No\n"; }

// Ends the program naming which forms of a hull or mesh part's mesh exist and the file of the
// body it belongs to (empty for a part alone or a body the "PhysBody" cache does not hold);
// other parts return.
void PartReport(const PhysPart &part, const PhysBody *body = nullptr) {
  if (part.type != PHYS_CONVEX && part.type != PHYS_MESH) return;
  const PhysMesh *m = part.mesh;
  Str text = "Can't create actor from ";
  text += part.type == PHYS_CONVEX ? "PHYS_CONVEX" : "PHYS_MESH";
  text += " physical body.\nPhysics Engine Used: PhysX\nUniversal Data Available: ";
  text += Available(m && m->base);
  text += "PhysX Data Available: ";
  text += Available(m && m->cooked.elms());
  text += "Bullet Data Available: ";
  text += Available(m && m->bvh);
  text += "PhysX Mesh Available: ";
  text += Available(m && (part.type == PHYS_CONVEX ? m->convex != nullptr : m->tri_mesh != nullptr));
  text += "PhysBody file: \"";
  text += Str(body ? PhysBodies.name(body) : nullptr);
  text += "\"";
  ErrorExit(text);
}

// "Can't create actor:\nActor.create(" call "\ndensity = " density "\nscale = " scale "\nkinematic = "
// kinematic, for parts and bodies.
Str PartsFailure(CChar8 *call, Flt density, const Vec &scale, Bool kinematic) {
  Str text = CreateFailure;
  text += call;
  text += "\ndensity = ";
  text += density;
  text += "\nscale = ";
  text += scale;
  text += "\nkinematic = ";
  text += kinematic;
  return text;
}

template <typename T> Str ShapeText(const T &shape) { return shape.asText(); }
Str ShapeText(const Shape &shape) { return shape.asText(true); }  // with its kind's name

// Creates from one shape, or ends the program with "Can't create actor:\nActor.create("
// signature ", Flt density, Vec *anchor, Bool kinematic);\n" name " = " shape "\ndensity = "
// density "\nkinematic = " kinematic.
template <typename T> Actor &CreateOrExit(Actor &actor, const T &shape, Flt density, const Vec *anchor, Bool kinematic, CChar8 *signature, CChar8 *name) {
  if (actor.tryCreate(shape, density, anchor, kinematic)) return actor;
  Str text = CreateFailure;
  text += signature;
  text += ", Flt density, Vec *anchor, Bool kinematic);\n";
  text += name;
  text += " = ";
  text += ShapeText(shape);
  text += "\ndensity = ";
  text += density;
  text += "\nkinematic = ";
  text += kinematic;
  CreateFailed(text);
}
}  // namespace

Actor &Actor::create(ActorShapes &shapes, Flt density, Bool kinematic_body) {
  if (!tryCreate(shapes, density, kinematic_body)) {
    Str text = CreateFailure;
    text += "ActorShapes &shapes, Flt density, Bool kinematic);\ndensity = ";
    text += density;
    text += "\nkinematic = ";
    text += kinematic_body;
    CreateFailed(text);
  }
  return *this;
}

Actor &Actor::create(const Ball &ball, Flt density, const Vec *anchor, Bool kinematic_body) {
  return CreateOrExit(*this, ball, density, anchor, kinematic_body, "Ball &ball", "ball");
}
Actor &Actor::create(const Box &box, Flt density, const Vec *anchor, Bool kinematic_body) {
  return CreateOrExit(*this, box, density, anchor, kinematic_body, "Box &box", "box");
}
Actor &Actor::create(const Capsule &capsule, Flt density, const Vec *anchor, Bool kinematic_body) {
  return CreateOrExit(*this, capsule, density, anchor, kinematic_body, "Capsule &capsule", "capsule");
}
Actor &Actor::create(const OBox &obox, Flt density, const Vec *anchor, Bool kinematic_body) {
  return CreateOrExit(*this, obox, density, anchor, kinematic_body, "OBox &obox", "obox");
}
Actor &Actor::create(const Tube &tube, Flt density, const Vec *anchor, Bool kinematic_body) {
  return CreateOrExit(*this, tube, density, anchor, kinematic_body, "Tube &tube", "tube");
}
Actor &Actor::create(const Shape &shape, Flt density, const Vec *anchor, Bool kinematic_body) {
  return CreateOrExit(*this, shape, density, anchor, kinematic_body, "Shape &shape", "shape");
}

Actor &Actor::create(const PhysPart &part, Flt density, const Vec &scale, Bool kinematic_body) {
  if (!tryCreate(part, density, scale, kinematic_body)) {
    if (Physics.created()) PartReport(part);
    CreateFailed(PartsFailure("PhysPart &part, Flt density, C Vec &scale, Vec *anchor,Bool kinematic);", density, scale, kinematic_body));
  }
  return *this;
}

Actor &Actor::create(const PhysBody &phys, Flt density, const Vec &scale, Bool kinematic_body) {
  if (!tryCreate(phys, density, scale, kinematic_body)) {
    if (Physics.created())
      for (Int i = phys.parts.elms(); --i >= 0;) PartReport(phys.parts[i], &phys);
    Str text = PartsFailure("PhysBody &phys, Flt density, C Vec &scale, Bool kinematic);", density, scale, kinematic_body);
    text += "\nphys = \"\"";
    CreateFailed(text);
  }
  return *this;
}

Actor &Actor::create(const Plane &plane) {
  if (!tryCreate(plane)) {
    Str text = CreateFailure;
    text += "Plane &plane);\nplane = ";
    text += plane.asText();
    CreateFailed(text);
  }
  return *this;
}
}  // namespace XN
