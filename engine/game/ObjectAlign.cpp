// The aligned matrix of an object: its position moved so that its box ends at, is centred on or
// begins at the position along each axis, as the align values say.
#include "game/Object.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Shape.h"
#include "mesh/Mesh.h"
#include "physics/PhysPart.h"

namespace XN {
namespace {
// The box of the object under its matrix: the physical body's parts, else the mesh, else a
// ball of radius 0.5 at its origin.
Box ObjectBox(const Object &o) {
  Box box{Vec(0, 0, 0), Vec(0, 0, 0)};
  Bool found = false;
  auto add = [&](const Box &b) {
    if (found) box.include(b);
    else box = b;
    found = true;
  };
  if (const PhysBody *body = o.physBody().get())
    for (const PhysPart &part : body->parts) {
      Box b;
      if (part.type == PHYS_SHAPE) {
        Shape shape = part.shape;
        shape *= o.matrix;
        add(b.from(shape));
      } else if (part.getBox(b)) {
        add(b *= o.matrix);
      }
    }
  if (found) return box;
  if (const Mesh *mesh = o.mesh().get(); mesh && mesh->partCount()) {
    Box b = mesh->box;
    return b *= o.matrix;
  }
  Ball ball(0.5f, Vec(0, 0, 0));
  ball *= o.matrix;
  return Box(ball.pos - Vec(ball.r, ball.r, ball.r), ball.pos + Vec(ball.r, ball.r, ball.r));
}

Flt Aligned(Int align, Flt p, Flt min, Flt max) {
  switch (align) {
    case 1: return 2 * p - max;
    case 2: return 2 * p - (min + max) / 2;
    case 3: return 2 * p - min;
    default: return p;
  }
}
}  // namespace

Matrix Object::alignedMatrix() const {
  Matrix m = matrix;
  if (!(align_ & 0x3F)) return m;
  Box box = ObjectBox(*this);
  m.pos.x = Aligned(alignX(), m.pos.x, box.min.x, box.max.x);
  m.pos.y = Aligned(alignY(), m.pos.y, box.min.y, box.max.y);
  m.pos.z = Aligned(alignZ(), m.pos.z, box.min.z, box.max.z);
  return m;
}

Vec Object::center() const {
  if (const Mesh *m = mesh_.get(); m && m->partCount()) return (m->box.min + m->box.max) * 0.5f * alignedMatrix();
  Vec c = matrix.pos;
  Flt half = matrix.x.length() / 2;
  Int aligns[3] = {alignX(), alignY(), alignZ()};
  for (Int k = 0; k < 3; k++) (&c.x)[k] += aligns[k] == 1 ? -half : aligns[k] == 3 ? half : 0;
  return c;
}
}  // namespace XN
