// The simplifier each thread keeps between calls: a run after others, of other sizes, arrays and
// settings, gives what the same run gives as the first of a new thread.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "math/Constants.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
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

// Hills with normals and colours under the terrain's settings; a grid with texture coordinates
// jumping at x = 12 under the quadric sum with a border penalty; two parts of two materials; a
// grid too large for its working memory to be kept; bare hills under the quadric mean.
std::vector<Byte> SimplifyRun(Int which) {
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
      m.simplify(1, 0.05f, 1, 0.03f, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX);
      break;
    case 1:
      HeightGrid(m, 24, Hills, VERTEX_UV0 | VERTEX_TANGENT);
      for (Int i = 0; i < m.vertexCount; i++) m.uv0[i] = Vec2(m.position[i].x / 24 + (m.position[i].x > 12 ? 5 : 0), m.position[i].z / 24);
      m.simplify(0.7f, 0.3f, 0.1f, 1, 1, 1, false, 0.5f, SIMPLIFY_QUADRIC_SUM);
      break;
    case 2: {
      Material a, b;
      MeshLod lod;
      lod.create(2);
      HeightGrid(lod.parts[0].base, 16, Hills);
      HeightGrid(lod.parts[1].base, 16, [](Int x, Int z) { return Hills(x + 16, z); });
      lod.parts[0].defaultVariation.material = MaterialPtr(&a);
      lod.parts[1].defaultVariation.material = MaterialPtr(&b);
      lod.simplify(1, 0.2f, 1, 1, 1, PI, false, 0, SIMPLIFY_PLANE_MAX);
      for (MeshPart &p : lod.parts) {
        AppendMeshBytes(p.base, out);
        p.defaultVariation.material.clear();
      }
      return out;
    }
    case 3:
      HeightGrid(m, 150, Hills);  // about 23 MB of working memory
      m.simplify(1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX);
      break;
    default:
      HeightGrid(m, 32, Hills);
      m.simplify(0.5f, 1, 1, 1, 1, PI, true, 0, SIMPLIFY_QUADRIC_MEAN);
      break;
  }
  AppendMeshBytes(m, out);
  return out;
}
constexpr Int SimplifyRunCount = 5;
}  // namespace

TEST(MeshSimplifyThreaded, RunsAfterOthersGiveWhatANewThreadGives) {
  std::vector<std::vector<Byte>> first(SimplifyRunCount);
  for (Int r = 0; r < SimplifyRunCount; r++) std::thread([&first, r] { first[size_t(r)] = SimplifyRun(r); }).join();
  for (Int r = 0; r < SimplifyRunCount; r++) ASSERT_GT(first[size_t(r)].size(), 100u) << r;
  // Forward, backward and forward again on this thread: each run follows a different one.
  for (Int pass = 0; pass < 3; pass++)
    for (Int i = 0; i < SimplifyRunCount; i++) {
      Int r = pass == 1 ? SimplifyRunCount - 1 - i : i;
      EXPECT_TRUE(SimplifyRun(r) == first[size_t(r)]) << "run " << r << ", pass " << pass;
    }
  // Several threads at once, each with its own simplifier.
  std::vector<std::vector<Byte>> together(SimplifyRunCount);
  std::vector<std::thread> threads;
  for (Int r = 0; r < SimplifyRunCount; r++)
    threads.emplace_back([&together, r] {
      SimplifyRun((r + 1) % SimplifyRunCount);
      together[size_t(r)] = SimplifyRun(r);
    });
  for (std::thread &t : threads) t.join();
  for (Int r = 0; r < SimplifyRunCount; r++) EXPECT_TRUE(together[size_t(r)] == first[size_t(r)]) << "run " << r;
}
