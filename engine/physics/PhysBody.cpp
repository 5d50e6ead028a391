// PhysBody: clearing, bounds, mass sums and the changes applied to every part.
#include "physics/PhysBody.h"

#include "math/Matrix.h"
#include "physics/PhysicsMaterial.h"

namespace XN {
namespace {
// Applies change to every part, last first, then recomputes the box.
template <typename Change> PhysBody &PhysEachPart(PhysBody &body, Change change) {
  // The box is recomputed after the loop even without parts, which makes it the zero box.
  for (Int i = body.parts.elms(); --i >= 0;) change(body.parts[i]);
  body.setBox();
  return body;
}

// Sums value over the shape parts.
template <typename Value> Flt PhysShapeSum(const PhysBody &body, Value value) {
  Flt sum = 0;
  // Parts of another type add nothing, so they have no effect on mass, volume or area.
  for (const PhysPart &part : body.parts)
    if (part.type == PHYS_SHAPE) sum += value(part);
  return sum;
}
}  // namespace

PhysBody &PhysBody::del() {
  parts.del();
  density_value = 1;
  box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  material = nullptr;
  return *this;
}

Bool PhysBody::partsBox(Box &out) const {
  Bool any = false;
  for (const PhysPart &part : parts) {
    Box part_box;
    if (!part.getBox(part_box)) continue;
    // The first box is copied, not merged into an empty one, which would stretch the result to the
    // origin: a lone part from x = 5 to 6 must not give 0 to 6.
    if (any) out.include(part_box);
    else out = part_box;
    any = true;
  }
  if (!any) out = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  return any;
}

Bool PhysBody::setBox() { return partsBox(box); }

Flt PhysBody::density() const { return material ? density_value * material->density() : density_value; }
// Part densities weight the volumes and the body's density scales the sum. Volumes 2 and 3 with
// densities 1 and 2 sum to 8; a density_value of 0.5 and a material density of 1000 make that
// 4000.
Flt PhysBody::mass() const { return PhysShapeSum(*this, [](const PhysPart &p) { return p.density * p.volume(); }) * density(); }
Flt PhysBody::volume() const { return PhysShapeSum(*this, [](const PhysPart &p) { return p.volume(); }); }
Flt PhysBody::area() const { return PhysShapeSum(*this, [](const PhysPart &p) { return p.area(); }); }

PhysBody &PhysBody::transform(const Matrix3 &m) { return PhysEachPart(*this, [&](PhysPart &p) { p.transform(m); }); }
PhysBody &PhysBody::transform(const Matrix &m) { return PhysEachPart(*this, [&](PhysPart &p) { p.transform(m); }); }
PhysBody &PhysBody::mirrorX() { return PhysEachPart(*this, [](PhysPart &p) { p.mirrorX(); }); }
PhysBody &PhysBody::mirrorY() { return PhysEachPart(*this, [](PhysPart &p) { p.mirrorY(); }); }
PhysBody &PhysBody::mirrorZ() { return PhysEachPart(*this, [](PhysPart &p) { p.mirrorZ(); }); }

Bool PhysBody::setData(Bool keep_base, Bool keep_cooked, Bool bullet, Bool *changed) {
  Bool ok = true, any = false;
  for (PhysPart &part : parts) {
    Bool part_changed = false;
    // &= does not short-circuit, so a part that fails does not keep the later ones from being set
    // up.
    ok &= part.setData(keep_base, keep_cooked, bullet, &part_changed);
    any |= part_changed;
  }
  // Reported even when a part failed, so a caller can see that some parts changed although the
  // result is false.
  if (changed) *changed = any;
  return ok;
}

PhysBody &PhysBody::freeHelperData() {
  for (PhysPart &part : parts) part.freeHelperData();
  return *this;
}
}  // namespace XN
