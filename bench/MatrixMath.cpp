// Matrix times matrix and vector times matrix over arrays of a million elements, next to GLM's
// column-major equivalents holding the same numbers (a row-vector frame here is the transpose of
// a column-vector one there, so the work is the same).
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <vector>

#include "RandomShapes.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/Random.h"
#include "math/Vec.h"

using namespace XN;
using XNBench::RandomFlt;
using XNBench::RandomVec;

namespace {
// Length of every array below and the item count of one pass, so a pass of 1 ms means 1 ns per
// element.
constexpr Int MatrixCount = 1000000;

// The order in which the two arguments draw from rnd is up to the compiler, but both sides still
// hold equal numbers because the GLM values are converted, not drawn again.
Vec4 RandomVec4(Random &rnd) { return Vec4(RandomVec(rnd), RandomFlt(rnd)); }

glm::vec3 Glm(const Vec &v) { return glm::vec3(v.x, v.y, v.z); }
glm::vec4 Glm(const Vec4 &v) { return glm::vec4(v.x, v.y, v.z, v.w); }
// Our rows are GLM's columns.
glm::mat3 Glm(const Matrix3 &m) { return glm::mat3(Glm(m.x), Glm(m.y), Glm(m.z)); }
// Four columns of three numbers, the last being the position; the constant row 0, 0, 0, 1 is left
// out.
glm::mat4x3 GlmAffine(const Matrix &m) { return glm::mat4x3(Glm(m.x), Glm(m.y), Glm(m.z), Glm(m.pos)); }
// w is 0 for the axes and 1 for the position, which gives the bottom row 0, 0, 0, 1 and keeps
// products of such matrices affine.
glm::mat4 Glm(const Matrix &m) { return glm::mat4(Glm(Vec4(m.x, 0)), Glm(Vec4(m.y, 0)), Glm(Vec4(m.z, 0)), Glm(Vec4(m.pos, 1))); }
glm::mat4 Glm(const Matrix4 &m) { return glm::mat4(Glm(m.x), Glm(m.y), Glm(m.z), Glm(m.pos)); }

// Inputs and result arrays for all the benchmarks. Index i means the same element on both sides,
// so an input added here needs its converted twin pushed in the same round.
struct MatrixData {
  std::vector<Matrix> a, b, product;
  std::vector<Matrix4> a4, b4, product4;
  std::vector<Vec> points, moved;
  std::vector<glm::mat3> ga3, gb3, gproduct3;
  std::vector<glm::mat4> ga, gb, gproduct, ga4, gb4;
  std::vector<glm::mat4x3> gaffine;
  std::vector<glm::vec3> gpoints, gmoved;

  MatrixData() {
    Random rnd(1, 2);
    for (Int i = 0; i < MatrixCount; i++) {
      Matrix m(RandomVec(rnd), RandomVec(rnd), RandomVec(rnd), RandomVec(rnd)), n(RandomVec(rnd), RandomVec(rnd), RandomVec(rnd), RandomVec(rnd));
      a.push_back(m);
      b.push_back(n);
      // Drawn separately from m and n, so the fourth components are arbitrary and the full 4 x 4
      // product is needed.
      a4.push_back(Matrix4(RandomVec4(rnd), RandomVec4(rnd), RandomVec4(rnd), RandomVec4(rnd)));
      b4.push_back(Matrix4(RandomVec4(rnd), RandomVec4(rnd), RandomVec4(rnd), RandomVec4(rnd)));
      points.push_back(RandomVec(rnd));
      // The cast picks the mat3 overload; plain Glm(m) would choose the Matrix one and return a
      // mat4.
      ga3.push_back(Glm(static_cast<const Matrix3 &>(m)));
      gb3.push_back(Glm(static_cast<const Matrix3 &>(n)));
      ga.push_back(Glm(m));
      gb.push_back(Glm(n));
      ga4.push_back(Glm(a4.back()));
      gb4.push_back(Glm(b4.back()));
      gaffine.push_back(GlmAffine(m));
      gpoints.push_back(Glm(points.back()));
    }
    // The copies give the result arrays their full length, which the loops need as they write by
    // index, and touch their memory before timing starts.
    product = a;
    product4 = a4;
    moved = points;
    gproduct3 = ga3;
    gproduct = ga;
    gmoved = gpoints;
  }
};

// Built on the first call and then shared; the benchmarks overwrite only the result arrays, so
// their order doesn't matter.
MatrixData &Shared() {
  static MatrixData data;
  return data;
}

// Runs body over the whole array once per iteration and counts the elements.
template <typename Body> void MatrixRun(benchmark::State &state, Body &&body) {
  // Fetched before the loop so that building the arrays is not timed.
  MatrixData &d = Shared();
  for (auto _ : state) {
    body(d);
    // Makes the compiler treat the written results as read, so it can't drop the stores.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * MatrixCount);
}
}  // namespace

static void Matrix3Mul(benchmark::State &state) {
  MatrixRun(state, [](MatrixData &d) {
    for (Int i = 0; i < MatrixCount; i++) static_cast<const Matrix3 &>(d.a[i]).mul(d.b[i], d.product[i]);
  });
}
static void GlmMat3Mul(benchmark::State &state) {
  MatrixRun(state, [](MatrixData &d) {
    // Transposing reverses a product, so a times b here is gb times ga there.
    for (Int i = 0; i < MatrixCount; i++) d.gproduct3[i] = d.gb3[i] * d.ga3[i];
  });
}
static void MatrixMul(benchmark::State &state) {
  MatrixRun(state, [](MatrixData &d) {
    for (Int i = 0; i < MatrixCount; i++) d.a[i].mul(d.b[i], d.product[i]);
  });
}
static void GlmMat4MulAffine(benchmark::State &state) {  // GLM's usual form of an affine product
  MatrixRun(state, [](MatrixData &d) {
    for (Int i = 0; i < MatrixCount; i++) d.gproduct[i] = d.gb[i] * d.ga[i];
  });
}
static void Matrix4Mul(benchmark::State &state) {
  MatrixRun(state, [](MatrixData &d) {
    for (Int i = 0; i < MatrixCount; i++) d.a4[i].mul(d.b4[i], d.product4[i]);
  });
}
static void GlmMat4Mul(benchmark::State &state) {
  MatrixRun(state, [](MatrixData &d) {
    for (Int i = 0; i < MatrixCount; i++) d.gproduct[i] = d.gb4[i] * d.ga4[i];
  });
}
static void VecTimesMatrix(benchmark::State &state) {  // a million points through one frame
  MatrixRun(state, [](MatrixData &d) {
    const Matrix &m = d.a[0];
    for (Int i = 0; i < MatrixCount; i++) d.moved[i] = d.points[i] * m;
  });
}
static void GlmMat4x3TimesVec(benchmark::State &state) {
  MatrixRun(state, [](MatrixData &d) {
    const glm::mat4x3 &m = d.gaffine[0];
    // The w of 1 adds the position column; 0 would only rotate and scale.
    for (Int i = 0; i < MatrixCount; i++) d.gmoved[i] = m * glm::vec4(d.gpoints[i], 1.0f);
  });
}
static void VecTimesMatrixEach(benchmark::State &state) {  // each point through its own frame
  MatrixRun(state, [](MatrixData &d) {
    // Reads a new matrix for each point, so memory traffic weighs more than with the single frame.
    for (Int i = 0; i < MatrixCount; i++) d.moved[i] = d.points[i] * d.a[i];
  });
}
static void GlmMat4x3TimesVecEach(benchmark::State &state) {
  MatrixRun(state, [](MatrixData &d) {
    for (Int i = 0; i < MatrixCount; i++) d.gmoved[i] = d.gaffine[i] * glm::vec4(d.gpoints[i], 1.0f);
  });
}

BENCHMARK(Matrix3Mul)->Unit(benchmark::kMillisecond);
BENCHMARK(GlmMat3Mul)->Unit(benchmark::kMillisecond);
BENCHMARK(MatrixMul)->Unit(benchmark::kMillisecond);
BENCHMARK(GlmMat4MulAffine)->Unit(benchmark::kMillisecond);
BENCHMARK(Matrix4Mul)->Unit(benchmark::kMillisecond);
BENCHMARK(GlmMat4Mul)->Unit(benchmark::kMillisecond);
BENCHMARK(VecTimesMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(GlmMat4x3TimesVec)->Unit(benchmark::kMillisecond);
BENCHMARK(VecTimesMatrixEach)->Unit(benchmark::kMillisecond);
BENCHMARK(GlmMat4x3TimesVecEach)->Unit(benchmark::kMillisecond);
