// MeshBase from flat grids and boxes, and from a tagged shape by its kind.
#include "geometry/Box.h"
#include "geometry/Shape.h"
#include "math/FaceMatrix.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshShapes.h"

namespace XN {
MeshBase &MeshBase::createGrid(Int x, Int y, UInt flag) {
  Int w = x > 2 ? x : 2, r = y - 1 > 1 ? y - 1 : 1;
  create(w * (r + 1), 0, 0, (w - 1) * r, flag & (VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_BINORMAL | VERTEX_UV0));
  for (Int j = 0; j <= r; j++)
    for (Int k = 0; k < w; k++) position[j * w + k] = Vec(Flt(k) / (w - 1), Flt(j) / r, 0);
  VecI4 *q = quadVertices;
  for (Int j = 0; j < r; j++)
    for (Int k = 0; k + 1 < w; k++) *q++ = VecI4((j + 1) * w + k, (j + 1) * w + k + 1, j * w + k + 1, j * w + k);
  if (uv0) texMap(1, 0);
  for (Int i = 0; i < vertexCount; i++) {
    if (normal) normal[i] = Vec(0, 0, -1);
    if (tangent) tangent[i] = Vec(1, 0, 0);
    if (binormal) binormal[i] = Vec(0, -1, 0);
  }
  return *this;
}

MeshBase &MeshBase::create(const Box &box, UInt flag, Int resolution) {
  // Six unit grids turned onto the sides x = 0, x = 1, y = 0, y = 1, z = 0, z = 1 of the unit
  // cube, each facing out: p' = (p - 0.5)·face + 0.5.
  MeshBase faces[6];
  const Vec half(0.5f, 0.5f, 0.5f);
  for (Int f = 0; f < 6; f++) {
    Matrix3 face = FaceMatrix3(f);
    Vec pos = -half;
    pos *= face;
    faces[f].createGrid(resolution, resolution, flag).transform(Matrix(face.x, face.y, face.z, pos + half));
  }
  create(faces, 6, 0xFFFFFFFF, false);
  return transform(Matrix().setScalePos(box.max - box.min, box.min));
}

MeshBase &MeshBase::create(const OBox &obox, UInt flag, Int resolution) { return create(obox.box, flag, resolution).transform(obox.matrix); }

MeshBase &MeshBase::create(const Shape &shape, UInt flag, Int resolution, Int resolution2) {
  switch (shape.type) {
    case SHAPE_BOX: return create(shape.box, flag, resolution);
    case SHAPE_OBOX: return create(shape.obox, flag, resolution);
    case SHAPE_BALL: return create(shape.ball, flag, resolution);
    case SHAPE_CAPSULE: return create(shape.capsule, flag, resolution, resolution2);
    case SHAPE_TUBE: return create(shape.tube, flag, resolution);
    case SHAPE_TORUS: return create(shape.torus, flag, resolution, resolution2);
    case SHAPE_CONE: return create(shape.cone, flag, resolution);
    default: return del();  // kinds without a solid: none, point, edge, rectangle, circle, pyramid, plane
  }
}
}  // namespace XN
