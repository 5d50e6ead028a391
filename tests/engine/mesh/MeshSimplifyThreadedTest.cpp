// The simplifiers kept between calls: a run after others, of other sizes, arrays and settings, on
// any thread and beside others, gives what a new simplifier gives for the same run.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "math/Constants.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshSimplify.h"
#include "support/HeightGrids.h"

using namespace XN;
using XNTest::HeightGrid;
using XNTest::Hills;

namespace {
// Every vertex array the runs below give, and the faces, as bytes.
void AppendMeshBytes(const MeshBase &m, std::vector<Byte> &out) {
  auto put = [&out](const void *data, Long bytes) {
    const Byte *b = static_cast<const Byte *>(data);
    if (b) out.insert(out.end(), b, b + bytes);
    out.push_back(b ? 1 : 0);
  };
  const Int counts[2] = {m.vertexCount, m.triCount};
  put(counts, sizeof(counts));
  put(m.position, Long(m.vertexCount) * Long(sizeof(Vec)));
  put(m.normal, Long(m.vertexCount) * Long(sizeof(Vec)));
  put(m.tangent, Long(m.vertexCount) * Long(sizeof(Vec)));
  put(m.uv0, Long(m.vertexCount) * Long(sizeof(Vec2)));
  put(m.color, Long(m.vertexCount) * Long(sizeof(Color)));
  put(m.triVertices, Long(m.triCount) * Long(sizeof(VecI)));
}

// The settings of one run and the two ways of making it: through the simplification calls (a kept
// simplifier) or through a new MeshSimplify.
struct SimplifyRunSettings {
  Flt fraction, max_error, uv, color, material, normal;
  Bool keep_border;
  Flt border_penalty;
  SIMPLIFY_MODE mode;
};
void SimplifyBase(MeshBase &m, const SimplifyRunSettings &r, Bool fresh) {
  if (!fresh) {
    m.simplify(r.fraction, r.max_error, r.uv, r.color, r.material, r.normal, r.keep_border, r.border_penalty, r.mode);
    return;
  }
  MeshSimplify s;
  s.add(m, 0, nullptr);
  s.simplify({r.fraction, r.max_error, r.uv, r.color, r.material, r.normal, r.keep_border, r.border_penalty, r.mode});
  s.store(m, 0xFFFFFFFF);
}
void SimplifyLod(MeshLod &lod, const SimplifyRunSettings &r, Bool fresh) {
  if (!fresh) {
    lod.simplify(r.fraction, r.max_error, r.uv, r.color, r.material, r.normal, r.keep_border, r.border_penalty, r.mode);
    return;
  }
  MeshSimplify s;
  for (Int i = 0; i < lod.partCount(); i++) s.add(lod.parts[size_t(i)].base, i, &lod.parts[size_t(i)]);
  s.simplify({r.fraction, r.max_error, r.uv, r.color, r.material, r.normal, r.keep_border, r.border_penalty, r.mode});
  s.store(lod.parts);
}

// Hills with normals and colours under the terrain's settings; a grid with texture coordinates
// jumping at x = 12 under the quadric sum with a border penalty; two parts of two materials; a
// grid too large for its working memory to be kept; bare hills under the quadric mean.
std::vector<Byte> SimplifyRun(Int which, Bool fresh = false) {
  std::vector<Byte> out;
  MeshBase m;
  switch (which) {
    case 0:
      HeightGrid(m, 40, Hills, VERTEX_NORMAL | VERTEX_COLOR);
      for (Int i = 0; i < m.vertexCount; i++) {
        m.normal[i] = Vec(0.1f * Hills(Int(m.position[i].x), 3), 1, 0);
        m.normal[i].normalize();
        m.color[i] = Color(Byte(128 + 40 * m.position[i].y), Byte(i % 7 * 30), 90, 255);
      }
      SimplifyBase(m, {1, 0.05f, 1, 0.03f, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX}, fresh);
      break;
    case 1:
      HeightGrid(m, 24, Hills, VERTEX_UV0 | VERTEX_TANGENT);
      for (Int i = 0; i < m.vertexCount; i++) m.uv0[i] = Vec2(m.position[i].x / 24 + (m.position[i].x > 12 ? 5 : 0), m.position[i].z / 24);
      SimplifyBase(m, {0.7f, 0.3f, 0.1f, 1, 1, 1, false, 0.5f, SIMPLIFY_QUADRIC_SUM}, fresh);
      break;
    case 2: {
      Material a, b;
      MeshLod lod;
      lod.create(2);
      HeightGrid(lod.parts[0].base, 16, Hills);
      HeightGrid(lod.parts[1].base, 16, [](Int x, Int z) { return Hills(x + 16, z); });
      lod.parts[0].defaultVariation.material = MaterialPtr(&a);
      lod.parts[1].defaultVariation.material = MaterialPtr(&b);
      SimplifyLod(lod, {1, 0.2f, 1, 1, 1, PI, false, 0, SIMPLIFY_PLANE_MAX}, fresh);
      for (MeshPart &p : lod.parts) {
        AppendMeshBytes(p.base, out);
        p.defaultVariation.material.clear();
      }
      return out;
    }
    case 3:
      HeightGrid(m, 150, Hills);  // about 23 MB of working memory
      SimplifyBase(m, {1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX}, fresh);
      break;
    default:
      HeightGrid(m, 32, Hills);
      SimplifyBase(m, {0.5f, 1, 1, 1, 1, PI, true, 0, SIMPLIFY_QUADRIC_MEAN}, fresh);
      break;
  }
  AppendMeshBytes(m, out);
  return out;
}
constexpr Int SimplifyRunCount = 5;
}  // namespace

TEST(MeshSimplifyThreaded, KeptSimplifiersGiveWhatANewOneGives) {
  std::vector<std::vector<Byte>> first(SimplifyRunCount);
  for (Int r = 0; r < SimplifyRunCount; r++) first[size_t(r)] = SimplifyRun(r, true);
  for (Int r = 0; r < SimplifyRunCount; r++) ASSERT_GT(first[size_t(r)].size(), 100u) << r;
  // Forward, backward and forward again on this thread: each run follows a different one.
  for (Int pass = 0; pass < 3; pass++)
    for (Int i = 0; i < SimplifyRunCount; i++) {
      Int r = pass == 1 ? SimplifyRunCount - 1 - i : i;
      EXPECT_TRUE(SimplifyRun(r) == first[size_t(r)]) << "run " << r << ", pass " << pass;
    }
  // Several threads at once (each takes a simplifier of its own), and new threads one after
  // another (each takes the one the last put back).
  std::vector<std::vector<Byte>> together(SimplifyRunCount);
  std::vector<std::thread> threads;
  for (Int r = 0; r < SimplifyRunCount; r++)
    threads.emplace_back([&together, r] {
      SimplifyRun((r + 1) % SimplifyRunCount);
      together[size_t(r)] = SimplifyRun(r);
    });
  for (std::thread &t : threads) t.join();
  for (Int r = 0; r < SimplifyRunCount; r++) EXPECT_TRUE(together[size_t(r)] == first[size_t(r)]) << "run " << r;
  for (Int r = SimplifyRunCount - 1; r >= 0; r--) {
    std::vector<Byte> after;
    std::thread([&after, r] { after = SimplifyRun(r); }).join();
    EXPECT_TRUE(after == first[size_t(r)]) << "run " << r << " on a new thread";
  }
}
