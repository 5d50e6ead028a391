#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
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

namespace {
// A mesh of places, each holding a few vertices at its position bit for bit with values that
// merge or not (normals equal, near, apart or zero; coordinates equal, within or past 3.5e-5;
// bones shared or not), and random triangles over them. The places: far apart, exact copies of
// an earlier place, within or just past eps of one (on each side of cell starts too), -0
// beside 0, not finite, or all on one spot.
struct PlacesMesh {
  MeshBase m;
  std::vector<Int> place;
  Int places = 0;
};

// Weights are the same in every vertex of a place; bones too with bones_by_place, else they
// differ within some places.
void MakePlacesMesh(PlacesMesh &r, Random &random, Int count, Flt eps, Int kind, Bool bones_by_place = false) {
  r.places = count;
  r.place.clear();
  std::vector<Vec> at(static_cast<size_t>(count));
  const Flt nan = std::nanf(""), inf = INFINITY, step = std::isfinite(eps) ? eps : 1.0f;
  for (Int p = 0; p < count; p++) {
    Vec v(random.flt(4), random.flt(4), random.flt(kind == 1 ? 0.01f : 4));
    if (p && random.below(3) == 0) {
      const Vec &o = at[size_t(random.below(UInt(p)))];
      switch (random.below(7)) {
        case 0: v = o; break;
        case 1: v = o + Vec(step * random.flt(), 0, -step * random.flt()); break;
        case 2: v = Vec(o.x + step, o.y, o.z); break;
        case 3: v = Vec(std::nextafter(o.x + step, inf), o.y, o.z); break;
        case 4: v = Vec(o.x, o.y == 0 ? -0.0f : -o.y, o.z); break;
        case 5: v = Vec(o.x, o.y, random.below(2) ? nan : (random.below(2) ? inf : -inf)); break;
        default: v = o * (1 + 1e-7f * Flt(random.below(4))); break;
      }
    }
    if (kind == 2) v = Vec(random.below(2) ? 0.0f : -0.0f, 1, 1);  // one spot, zeros of both signs
    at[size_t(p)] = v;
  }
  const Vec normals[] = {Vec(0, 0, 1), Vec(0, 0.01f, 1), Vec(0, 1, 0), Vec(0, 0, 0), Vec(0.7071068f, 0, 0.7071068f)};
  const Vec2 uvs[] = {Vec2(0, 0), Vec2(1e-5f, 0), Vec2(4e-5f, 0), Vec2(1, 1)};
  for (Int p = 0; p < count; p++)
    for (Int k = 0, n = 1 + Int(random.below(6)); k < n; k++) r.place.push_back(p);
  for (size_t i = r.place.size(); i-- > 1;) std::swap(r.place[i], r.place[size_t(random.below(UInt(i + 1)))]);  // places' vertices interleaved
  const Int n = Int(r.place.size());
  r.m.create(n, 0, n / 2, 0, VERTEX_NORMAL | VERTEX_UV0 | VERTEX_BONES | VERTEX_WEIGHTS | TRI_VERTICES);
  for (Int i = 0; i < n; i++) {
    const Int p = r.place[size_t(i)];
    r.m.position[i] = at[size_t(p)];
    r.m.normal[i] = normals[random.below(5)];
    r.m.uv0[i] = uvs[random.below(4)];
    r.m.bones[i] = VecB4(Byte(p % 2 + (bones_by_place ? 0 : random.below(2) * (p % 3 == 0))), 0, 0, 0);
    r.m.weights[i] = VecB4(Byte(255 - p % 2), Byte(p % 2), 0, 0);
  }
  for (Int t = 0; t < r.m.triCount; t++) r.m.triVertices[t] = VecI(Int(random.below(UInt(n))), Int(random.below(UInt(n))), Int(random.below(UInt(n))));
}

void ExpectSameWeld(const MeshBase &a, const MeshBase &b, const char *what) {
  ASSERT_EQ(a.vertexCount, b.vertexCount) << what;
  ASSERT_EQ(a.triCount, b.triCount) << what;
  ASSERT_EQ(a.flag(), b.flag()) << what;
  auto same = [&](const void *x, const void *y, size_t bytes) { return (!x && !y) || (x && y && std::memcmp(x, y, bytes) == 0); };
  EXPECT_TRUE(same(a.position, b.position, sizeof(Vec) * size_t(a.vertexCount))) << what;
  EXPECT_TRUE(same(a.normal, b.normal, sizeof(Vec) * size_t(a.vertexCount))) << what;
  EXPECT_TRUE(same(a.uv0, b.uv0, sizeof(Vec2) * size_t(a.vertexCount))) << what;
  EXPECT_TRUE(same(a.bones, b.bones, sizeof(VecB4) * size_t(a.vertexCount))) << what;
  EXPECT_TRUE(same(a.weights, b.weights, sizeof(VecB4) * size_t(a.vertexCount))) << what;
  EXPECT_TRUE(same(a.triVertices, b.triVertices, sizeof(VecI) * size_t(a.triCount))) << what;
}

// r's mesh with the duplicate map a caller of setDuplicatesPlacesMatched makes: each vertex
// matched among the earlier representatives of its place, from the last, by their values; and
// each place's position (that of its first vertex).
void MatchWithinPlaces(const PlacesMesh &r, MeshBase &m, std::vector<Vec> &place_at, Flt eps) {
  m.include(VERTEX_DUPLICATE);
  const VertexMatch equal(m, VERTEX_ALL, eps, 0.999f);
  place_at.assign(size_t(r.places), Vec(0, 0, 0));
  // The earlier representatives of each place, in vertex order.
  std::vector<std::vector<Int>> representatives(size_t(r.places));
  for (Int v = 0; v < m.vertexCount; v++) {
    const size_t p = size_t(r.place[size_t(v)]);
    std::vector<Int> &earlier = representatives[p];
    if (earlier.empty()) place_at[p] = m.position[v];
    m.duplicate[v] = v;
    for (auto k = earlier.rbegin(); k != earlier.rend(); ++k)
      if (equal.valuesMatch(v, *k)) {
        m.duplicate[v] = *k;
        break;
      }
    if (m.duplicate[v] == v) earlier.push_back(v);
  }
}
}  // namespace

// Told which vertices stand at one place, a caller that matched each place's vertices itself
// (setDuplicatesPlacesMatched) gets the map and the weld found without being told, bit for bit:
// over exact copies of places, places within eps or just past it, -0 beside 0, NaN and infinite
// places, every place on one spot, tolerances from 0 to infinity, bones the same in every vertex
// of each place or not.
TEST(MeshDuplicates, PlacesGiveTheSameMapAndWeld) {
  Random random(11, 3);
  const Flt eps_list[] = {0, 1e-6f, 3.5e-5f, 0.05f, 0.5f, 1e30f, INFINITY};
  for (Flt eps : eps_list)
    for (Int kind = 0; kind < 3; kind++)
      for (Int count : {1, 7, 60, 700})
        for (Bool bones_by_place : {false, true}) {
          PlacesMesh r;
          MakePlacesMesh(r, random, count, eps, kind, bones_by_place);
          const std::string what = "eps " + std::to_string(eps) + " kind " + std::to_string(kind) + " places " + std::to_string(count) +
                                   (bones_by_place ? " bones by place" : "");
          MeshBase full(r.m, 0xFFFFFFFF), matched(r.m, 0xFFFFFFFF);
          full.setDuplicates(VERTEX_ALL, eps, 0.999f);
          std::vector<Vec> place_at;
          MatchWithinPlaces(r, matched, place_at, eps);
          matched.setDuplicatesPlacesMatched(r.place.data(), place_at.data(), r.places, VERTEX_ALL, eps, 0.999f);
          ASSERT_EQ(DupMap(matched), DupMap(full)) << what << " (matched)";
          full.weldVtx(VERTEX_ALL, eps, 0.999f, true);
          matched.weldDuplicates(true);
          ExpectSameWeld(matched, full, (what + " (matched)").c_str());
        }
}
