#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/Box.h"
#include "math/Random.h"
#include "mesh/PositionsApart.h"

using namespace XN;

namespace {
// Every pair compared with the duplicate search's own test.
Bool PositionsApartByPairs(const std::vector<Vec> &pos, Flt eps) {
  for (size_t a = 0; a < pos.size(); a++)
    for (size_t b = a + 1; b < pos.size(); b++)
      if (std::fabs(pos[a].x - pos[b].x) <= eps && std::fabs(pos[a].y - pos[b].y) <= eps && std::fabs(pos[a].z - pos[b].z) <= eps) return false;
  return true;
}
Bool PositionsApartOf(const std::vector<Vec> &pos, Flt eps) { return PositionsSurelyApart(pos.data(), nullptr, Int(pos.size()), eps); }
}  // namespace

TEST(PositionsApart, SaysApartExactlyWherePairsDo) {
  constexpr Flt eps = 3.5e-5f;
  const Flt inf = std::numeric_limits<Flt>::infinity(), nan = std::numeric_limits<Flt>::quiet_NaN();
  const Vec a(1, 2, 3);
  struct Case {
    const char *what;
    std::vector<Vec> pos;
  };
  const Case cases[] = {
      {"far apart", {a, Vec(2, 2, 3), Vec(1, 3, 3), Vec(1, 2, 4)}},
      {"an exact copy", {a, Vec(5, 5, 5), a}},
      {"-0 and 0", {Vec(0, 0, 0), Vec(-0.0f, 0, -0.0f)}},
      {"within the tolerance", {a, a + Vec(1e-5f, -2e-5f, 3e-5f)}},
      {"at the tolerance", {a, a + Vec(eps, 0, 0)}},
      {"a float past it", {a, Vec(std::nextafter(a.x + eps, 2.f), a.y, a.z)}},
      {"two floats past it", {a, Vec(std::nextafter(std::nextafter(a.x + eps, 2.f), 2.f), a.y, a.z)}},
      {"near on two axes only", {a, a + Vec(1e-5f, 0, 4e-5f)}},
      {"near at a large place", {Vec(1e6f, 0, 0), Vec(std::nextafter(1e6f, 2e6f), 0, 0)}},
      {"one position", {a}},
      {"none", {}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(PositionsApartOf(c.pos, eps), PositionsApartByPairs(c.pos, eps)) << c.what;
  }
  EXPECT_FALSE(PositionsApartOf({a, a}, 0)) << "eps 0, an exact copy";
  EXPECT_TRUE(PositionsApartOf({a, Vec(std::nextafter(a.x, 2.f), a.y, a.z)}, 0)) << "eps 0, a float apart";
  EXPECT_FALSE(PositionsApartOf({a, Vec(1, 5, 3)}, -1)) << "a negative tolerance";
  EXPECT_FALSE(PositionsApartOf({a, Vec(1, 5, 3)}, nan)) << "a tolerance that is not a number";
  for (Flt odd : {nan, inf, -inf}) {
    EXPECT_FALSE(PositionsApartOf({a, Vec(odd, 0, 0)}, eps)) << odd;
    EXPECT_FALSE(PositionsApartOf({Vec(0, 0, odd)}, eps)) << odd;
  }

  // Through an index list: only the listed positions count.
  const std::vector<Vec> pool = {a, Vec(4, 5, 6), a, Vec(nan, 0, 0)};
  const Int apart[] = {0, 1}, copies[] = {1, 2, 0};
  EXPECT_TRUE(PositionsSurelyApart(pool.data(), apart, 2, eps));
  EXPECT_FALSE(PositionsSurelyApart(pool.data(), copies, 3, eps));

  // Random sets on lattices of a few spacings around the tolerance, with copies and nudged
  // positions: wherever apart is said, no pair is within the tolerance; for sets without
  // crowding (spacing 1), apart is said exactly where no pair is within it.
  Random random(170, 4);
  for (Int round = 0; round < 600; round++) {
    const Flt spacing = std::vector<Flt>{1, 4e-5f, 3.5e-5f, 2e-5f}[size_t(round % 4)];
    std::vector<Vec> pos;
    const Int n = 2 + Int(random.below(60));
    for (Int i = 0; i < n; i++) {
      Vec p(Flt(random.below(8)), Flt(random.below(8)), Flt(random.below(3))), at = p * spacing + Vec(100, -50, 0.25f);
      switch (random.below(8)) {
        case 0:
          if (!pos.empty()) at = pos[random.below(UInt(pos.size()))];  // an exact copy
          break;
        case 1:
          at.x = std::nextafter(at.x, 1e9f);
          break;
        case 2:
          at.y += eps;
          break;
        default:
          break;
      }
      pos.push_back(at);
    }
    const Bool by_pairs = PositionsApartByPairs(pos, eps);
    // Also with bounds given: a box a unit wider than the positions' own on every side.
    Box around;
    around.from(pos.data(), Int(pos.size()));
    around.extend(1);
    const Box *const given[] = {nullptr, &around};
    for (const Box *bounds : given) {
      const Bool said = PositionsSurelyApart(pos.data(), nullptr, Int(pos.size()), eps, bounds);
      if (said) {
        EXPECT_TRUE(by_pairs) << "round " << round;
      }
      if (spacing == 1) {
        EXPECT_EQ(said, by_pairs) << "round " << round << (bounds ? ", bounds given" : "");
      }
    }
  }
}

TEST(PositionsApart, GivesUpOnCrowdsWithoutComparingEveryPair) {
  // A whole plane across the slanted line: every position in one bucket. The answer must come
  // (false: not known) without the n^2 comparisons, and a spread grid of the same size is apart.
  std::vector<Vec> crowd, spread;
  for (Int i = 0; i < 300; i++)
    for (Int j = 0; j < 300; j++) {
      crowd.push_back(Vec(0.7548776662466927f * Flt(i), -Flt(i), 0) + Vec(0.5698402909980532f * Flt(j), 0, -Flt(j)));
      spread.push_back(Vec(Flt(i), Flt(j), std::sin(Flt(i) * 0.1f)));
    }
  EXPECT_FALSE(PositionsApartOf(crowd, 3.5e-5f));
  EXPECT_TRUE(PositionsApartOf(spread, 3.5e-5f));
}
