#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/Random.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshVertexMatch.h"

using namespace XN;

namespace {
std::vector<Int> DupMap(const MeshBase &m) { return std::vector<Int>(m.duplicate, m.duplicate + m.vertexCount); }

// Positions only, given one by one.
void DupPoints(MeshBase &m, std::initializer_list<Vec> pos, UInt flag = 0) {
  m.create(Int(pos.size()), 0, 0, 0, flag);
  Int i = 0;
  for (const Vec &p : pos) m.position[i++] = p;
}
}  // namespace

TEST(MeshDuplicates, ComparedComponentsDecide) {
  MeshBase m;
  DupPoints(m, {Vec(1, 2, 3), Vec(1, 2, 3)}, VERTEX_UV0);
  m.uv0[0] = Vec2(0, 0);
  m.uv0[1] = Vec2(0.5f, 0);
  EXPECT_EQ(DupMap(m.setDuplicates(0, 3.5e-5f, 0.999f)), (std::vector<Int>{0, 0}));
  EXPECT_EQ(DupMap(m.setDuplicates(VERTEX_UV0, 3.5e-5f, 0.999f)), (std::vector<Int>{0, 1}));  // every entry rewritten

  // Normals: a dot product at exactly nrm_cos matches, just below does not.
  DupPoints(m, {Vec(0, 0, 0), Vec(0, 0, 0)}, VERTEX_NORMAL);
  m.normal[0] = Vec(0, 0, 1);
  m.normal[1] = Vec(0, 0.5f, 0.75f);
  EXPECT_EQ(DupMap(m.setDuplicates(VERTEX_NORMAL, 0, 0.75f)), (std::vector<Int>{0, 0}));
  EXPECT_EQ(DupMap(m.setDuplicates(VERTEX_NORMAL, 0, std::nextafter(0.75f, 1.f))), (std::vector<Int>{0, 1}));

  // Flat and solid forms.
  DupPoints(m, {Vec(0, 0, 0), Vec(0, 0, 5)});
  EXPECT_EQ(DupMap(m.setDuplicatesXY(0, 3.5e-5f, 0.999f)), (std::vector<Int>{0, 0}));
  EXPECT_EQ(DupMap(m.setDuplicates(0, 3.5e-5f, 0.999f)), (std::vector<Int>{0, 1}));

  // Three equal vertices all name the first; no tolerance (negative or not a number) names none.
  DupPoints(m, {Vec(1, 1, 1), Vec(1, 1, 1), Vec(1, 1, 1)});
  EXPECT_EQ(DupMap(m.setDuplicates(0, 0, 0.999f)), (std::vector<Int>{0, 0, 0}));
  EXPECT_EQ(DupMap(m.setDuplicates(0, -1, 0.999f)), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(DupMap(m.setDuplicatesXY(0, NAN, 0.999f)), (std::vector<Int>{0, 1, 2}));

  MeshBase empty;
  empty.setDuplicates(0, 1, 1);
  EXPECT_EQ(empty.vertexCount, 0);
}

TEST(MeshDuplicates, MaterialOverlapNeedsACommonBit) {
  struct Case {
    VecB4 a, b;
    Bool overlap;
    Int second;
  };
  const Case cases[] = {
      {VecB4(255, 0, 0, 0), VecB4(0, 255, 0, 0), true, 1},
      {VecB4(255, 0, 0, 0), VecB4(240, 0, 0, 0), true, 0},
      {VecB4(255, 0, 0, 0), VecB4(0, 255, 0, 0), false, 0},  // materials not compared
  };
  MeshBase m;
  for (const Case &c : cases) {
    DupPoints(m, {Vec(0, 0, 0), Vec(0, 0, 0)}, VERTEX_MATERIAL);
    m.material[0] = c.a;
    m.material[1] = c.b;
    EXPECT_EQ(m.setDuplicates(0, 0, 1, c.overlap).duplicate[1], c.second);
  }
}

// Over random clouds with repeated points, the map equals a plain search for the earliest equal
// representative (nearby points are always in neighbouring cells when the tolerance is tiny),
// in both forms.
TEST(MeshDuplicates, MatchesAPlainSearch) {
  Random random(7, 0);
  for (Bool flat : {false, true})
    for (Int round = 0; round < 4; round++) {
      MeshBase m;
      Int n = 300 + round * 500;
      m.create(n, 0, 0, 0, 0);
      for (Int i = 0; i < n; i++) {
        Int from = Int(random.below(UInt(i + 1)));
        m.position[i] = (from < i && random.below(3) == 0) ? m.position[from] : Vec(random.flt(10), random.flt(round ? 10 : 0.1f), random.flt(10));
      }
      flat ? m.setDuplicatesXY(0, 1e-6f, 1) : m.setDuplicates(0, 1e-6f, 1);
      for (Int i = 0; i < n; i++) {
        Int expect = i;
        for (Int j = 0; j < i && expect == i; j++) {
          const Vec &a = m.position[i], &b = m.position[j];
          Bool same = std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f && (flat || std::fabs(a.z - b.z) <= 1e-6f);
          if (same && m.duplicate[j] == j) expect = j;
        }
        ASSERT_EQ(m.duplicate[i], expect) << "vertex " << i << (flat ? " flat" : "");
      }
    }
}

// With a tolerance wider than rounding, clusters straddle cell borders and matches cross cells:
// every vertex names a representative within the tolerance, and no two representatives are
// within it of each other (either would have found the other), in both forms.
TEST(MeshDuplicates, RepresentativesCoverAndStayApartAcrossCells) {
  Random random(3, 9);
  const Flt eps = 0.1f;
  for (Bool flat : {false, true})
    for (Int round = 0; round < 3; round++) {
      MeshBase m;
      Int n = 600 + round * 700;
      m.create(n, 0, 0, 0, 0);
      Vec centre(0, 0, 0);
      for (Int i = 0; i < n; i++) {
        if (random.below(4) == 0 || !i) centre = Vec(random.flt(10), random.flt(10), random.flt(round ? 10 : 0.5f));
        m.position[i] = centre + Vec(random.range(-0.06f, 0.06f), random.range(-0.06f, 0.06f), random.range(-0.06f, 0.06f));
      }
      flat ? m.setDuplicatesXY(0, eps, 1) : m.setDuplicates(0, eps, 1);
      auto near = [&](Int a, Int b) {
        const Vec &p = m.position[a], &q = m.position[b];
        return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps && (flat || std::fabs(p.z - q.z) <= eps);
      };
      std::vector<Int> reps;
      for (Int i = 0; i < n; i++) {
        Int r = m.duplicate[i];
        ASSERT_TRUE(r >= 0 && r < n && m.duplicate[r] == r && near(i, r)) << "vertex " << i << (flat ? " flat" : "");
        if (r == i) reps.push_back(i);
      }
      EXPECT_GT(reps.size(), size_t(n / 8));
      for (size_t a = 0; a < reps.size(); a++)
        for (size_t b = a + 1; b < reps.size(); b++) ASSERT_FALSE(near(reps[a], reps[b])) << reps[a] << " and " << reps[b] << (flat ? " flat" : "");
    }
}

// Told which vertices are exact copies of earlier ones, the map is the one found without being
// told, also when only the distinct vertices are held and stand in for the rest: over clusters
// wider than the tolerance (chains of matches across cells), normals that merge or not, and
// copies that do not equal themselves (zero normals). Searched for some of the stand-ins on
// the grid of all of them (those of vertices within the tolerance of another one, or not equal
// to themselves), the map is the same for those; a stand-in of any other vertex stands for
// that vertex's first.
TEST(MeshDuplicates, CopiesGiveTheSameMap) {
  Random random(5, 2);
  const Flt eps = 0.1f;
  for (Int round = 0; round < 6; round++) {
    MeshBase m;
    Int n = 400 + round * 600;
    m.create(n, 0, 0, 0, VERTEX_NORMAL);
    std::vector<Int> copy_of(size_t(n), -1);
    Vec centre(0, 0, 0);
    for (Int i = 0; i < n; i++) {
      Int from = Int(random.below(UInt(i + 1)));
      if (from < i && random.below(2) == 0) {
        m.position[i] = m.position[from];
        m.normal[i] = m.normal[from];
        copy_of[size_t(i)] = from;
        continue;
      }
      if (random.below(4) == 0 || !i) centre = Vec(random.flt(10), random.flt(round % 2 ? 10 : 0.5f), random.flt(10));
      m.position[i] = centre + Vec(random.range(-0.08f, 0.08f), random.range(-0.08f, 0.08f), random.range(-0.08f, 0.08f));
      m.normal[i] = random.below(8) == 0 ? Vec(0, 0, 0) : Vec(random.range(-0.05f, 0.05f), 1, random.below(3) ? 0.0f : 0.5f);
      m.normal[i].normalize();
    }
    MeshBase told(m, 0xFFFFFFFF);
    // The distinct vertices alone, each vertex searched standing for its original among them.
    std::vector<Int> vertex_of(static_cast<size_t>(n));
    Int distinct = 0;
    for (Int i = 0; i < n; i++) vertex_of[size_t(i)] = copy_of[size_t(i)] < 0 ? distinct++ : vertex_of[size_t(copy_of[size_t(i)])];
    MeshBase held;
    held.create(distinct, 0, 0, 0, VERTEX_NORMAL);
    for (Int i = 0; i < n; i++) {
      held.position[vertex_of[size_t(i)]] = m.position[i];
      held.normal[vertex_of[size_t(i)]] = m.normal[i];
    }
    std::vector<Int> stand_in(static_cast<size_t>(n));
    m.setDuplicates(VERTEX_NORMAL, eps, 0.999f);
    told.setDuplicatesCopies(copy_of.data(), VERTEX_NORMAL, eps, 0.999f);
    held.duplicatesOf(vertex_of.data(), copy_of.data(), n, stand_in.data(), VERTEX_NORMAL, eps, 0.999f);
    for (Int i = 0; i < n; i++) {
      ASSERT_EQ(told.duplicate[i], m.duplicate[i]) << "round " << round << " vertex " << i;
      ASSERT_EQ(stand_in[size_t(i)], m.duplicate[i]) << "round " << round << " vertex " << i;
    }
    std::vector<Bool> crowded(size_t(distinct), false);
    std::vector<Int> first(size_t(distinct), -1);
    const VertexMatch same(held, VERTEX_NORMAL, eps, 0.999f);
    for (Int a = 0; a < distinct; a++) {
      if (!same(a, a)) crowded[size_t(a)] = true;
      for (Int b = a + 1; b < distinct; b++) {
        const Vec d = held.position[a] - held.position[b];
        if (std::fabs(d.x) <= eps && std::fabs(d.y) <= eps && std::fabs(d.z) <= eps) crowded[size_t(a)] = crowded[size_t(b)] = true;
      }
    }
    std::vector<Int> searched, searched_vertex, searched_copy, at(size_t(n), -1);
    for (Int i = 0; i < n; i++) {
      Int v = vertex_of[size_t(i)];
      if (first[size_t(v)] < 0) first[size_t(v)] = i;
      if (!crowded[size_t(v)]) {
        ASSERT_EQ(m.duplicate[i], first[size_t(v)]) << "round " << round << " vertex " << i;
        continue;
      }
      at[size_t(i)] = Int(searched.size());
      searched_copy.push_back(copy_of[size_t(i)] < 0 ? -1 : at[size_t(copy_of[size_t(i)])]);
      searched_vertex.push_back(v);
      searched.push_back(i);
    }
    std::vector<Int> part(searched.size());
    held.duplicatesOf(searched_vertex.data(), searched_copy.data(), Int(searched.size()), part.data(), VERTEX_NORMAL, eps, 0.999f, n);
    for (size_t s = 0; s < searched.size(); s++) ASSERT_EQ(searched[size_t(part[s])], m.duplicate[searched[s]]) << "round " << round << " entry " << s;
  }
}
