// MeshBase from balls: the latitude-longitude ball, the cube-face ball and the half ball. Faces
// are clockwise seen from outside (the engine's front faces).
#include <cmath>

#include "geometry/Ball.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshShapes.h"

namespace XN {
namespace {
constexpr UInt BallArrays = VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_BINORMAL | VERTEX_UV0;

// tan of the fraction t of a quarter turn less an eighth: -1 at t = 0, 1 at t = 1, at equal angle
// steps.
Flt CubeBallCoord(Flt t) { return std::tan(t * ShapePi2 - ShapePi4); }

// A point of cube face f (0 to 5) at the face coordinates a (rows) and b (columns), before it is
// pushed onto the sphere.
Vec CubeFacePoint(Int f, Flt a, Flt b) {
  switch (f) {
    case 0: return Vec(-b, -a, 1);
    case 1: return Vec(1, -a, b);
    case 2: return Vec(b, -a, -1);
    case 3: return Vec(-1, -a, -b);
    case 4: return Vec(b, 1, -a);
    default: return Vec(b, -1, a);
  }
}

// The quads of a grid of rows x cols vertices from vertex first: (v, v + 1, v + cols + 1, v + cols).
VecI4 *GridQuads(VecI4 *out, Int first, Int rows, Int cols) {
  for (Int g = 0; g + 1 < rows; g++)
    for (Int i = 0; i + 1 < cols; i++) {
      Int v = first + g * cols + i;
      *out++ = VecI4(v, v + 1, v + cols + 1, v + cols);
    }
  return out;
}

// The end of both cube-face builders: positions onto the unit sphere, normals from them, then
// placed and given tangents and binormals.
void FinishCubeBall(MeshBase &m, const Ball &ball, UInt flag) {
  for (Int i = 0; i < m.vertexCount; i++) m.position[i].normalize();
  if (flag & VERTEX_NORMAL) {
    m.include(VERTEX_NORMAL);
    for (Int i = 0; i < m.vertexCount; i++) m.normal[i] = m.position[i];
  }
  m.transform(Matrix().setScalePos(ball.r, ball.pos));
  if (!m.uv0)  // tangents and binormals follow the texture: without one they stay zero
    for (Vec *frame : {m.tangent, m.binormal})
      if (frame)
        for (Int i = 0; i < m.vertexCount; i++) frame[i] = Vec(0, 0, 0);
  ShapeTangents(m, flag);
}
}  // namespace

void ShapeTangents(MeshBase &m, UInt flag) {
  if (flag & VERTEX_TANGENT) m.setTangents();
  if (flag & VERTEX_BINORMAL) m.setBinormals();
}

MeshBase &MeshBase::createSphere(const Ball &ball, UInt flag, Int slices, Int stacks) {
  Int c = ShapeResolution(slices, 12, 3), s = ShapeResolution(stacks, 12, 3), g = c + 1;
  create(g * s, 0, 2 * c, c * (s - 3), flag & (VERTEX_NORMAL | VERTEX_UV0));
  for (Int j = 0; j < s; j++)
    for (Int k = 0; k <= c; k++) {
      Flt v = Flt(j) / (s - 1), u = Flt(k) / c, phi = v * ShapePi - ShapePi2, theta = Flt(k % c) / c * (ShapePi * 2);  // the seam repeats column 0
      Int i = j * g + k;
      position[i] = Vec(std::cos(theta) * std::cos(phi), std::sin(phi), std::sin(theta) * std::cos(phi));
      if (uv0) uv0[i] = Vec2(u, v);
      if (normal) normal[i] = position[i];
    }
  auto ring = [&](Int row, Int k) { return row * g + k; };
  for (Int k = 0; k < c; k++) {
    triVertices[k] = VecI(ring(1, k), ring(1, k + 1), ring(0, k));
    triVertices[c + k] = VecI(ring(s - 1, k), ring(s - 2, k + 1), ring(s - 2, k));
  }
  for (Int b = 0; b + 3 < s; b++)
    for (Int k = 0; k < c; k++) quadVertices[b * c + k] = VecI4(ring(b + 2, k), ring(b + 2, k + 1), ring(b + 1, k + 1), ring(b + 1, k));
  transform(Matrix().setScalePos(ball.r, ball.pos));
  ShapeTangents(*this, flag);
  return *this;
}

MeshBase &MeshBase::create(const Ball &ball, UInt flag, Int resolution) {
  Int n = ShapeResolution(resolution, 8, 2), nn = n * n;
  create(6 * nn, 0, 0, 6 * (n - 1) * (n - 1), flag & BallArrays);
  for (Int f = 0; f < 6; f++)
    for (Int g = 0; g < n; g++)
      for (Int i = 0; i < n; i++) {
        Int v = f * nn + g * n + i;
        position[v] = CubeFacePoint(f, CubeBallCoord(Flt(g) / (n - 1)), CubeBallCoord(Flt(i) / (n - 1)));
        if (uv0) uv0[v] = Vec2(Flt(i) / (n - 1), Flt(g) / (n - 1));
      }
  VecI4 *q = quadVertices;
  for (Int f = 0; f < 6; f++) q = GridQuads(q, f * nn, n, n);
  // Without texture channels the faces join along their borders.
  if (!(flag & (VERTEX_UV0 | VERTEX_UV1 | VERTEX_UV2))) weldVtx(0, ShapeEps, 0.999f, true);
  FinishCubeBall(*this, ball, flag);
  return *this;
}

MeshBase &MeshBase::createHemisphere(const Ball &ball, UInt flag, Int resolution) {
  Int n = ShapeResolution(resolution, 8, 2), m = n / 2 > 2 ? n / 2 : 2, top = 4 * n * m;
  create(n * n + top, 0, 0, (n - 1) * (4 * m + n - 5), flag & BallArrays);
  for (Int f = 0; f < 4; f++)
    for (Int h = 0; h < m; h++)
      for (Int i = 0; i < n; i++) {
        Int v = f * n * m + h * n + i;
        Flt a = Flt(h) / (2 * m - 2);
        position[v] = CubeFacePoint(f, CubeBallCoord(a), CubeBallCoord(Flt(i) / (n - 1)));
        if (uv0) uv0[v] = Vec2(Flt(i) / (n - 1), a);
      }
  for (Int l = 0; l < n; l++)
    for (Int o = 0; o < n; o++) {
      Int v = top + l * n + o;
      position[v] = CubeFacePoint(4, CubeBallCoord(Flt(l) / (n - 1)), CubeBallCoord(Flt(o) / (n - 1)));
      if (uv0) uv0[v] = Vec2(Flt(o) / (n - 1), Flt(l) / (n - 1));
    }
  VecI4 *q = quadVertices;
  for (Int f = 0; f < 4; f++) q = GridQuads(q, f * n * m, m, n);
  GridQuads(q, top, n, n);
  FinishCubeBall(*this, ball, flag);
  return *this;
}
}  // namespace XN
