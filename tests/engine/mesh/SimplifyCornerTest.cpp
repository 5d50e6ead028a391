#include "mesh/SimplifyCorner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace XN;

namespace {
// The float test alone, on the normalised edges.
Bool PlainCornerFails(Vec e1, Vec e2, const Vec &normal) {
  e1.normalize();
  e2.normalize();
  if (std::fabs(Dot(e1, e2)) > 0.999f) return true;
  return Dot(CrossN(e1, e2), normal) < 0.2f;
}
}  // namespace

// Against the float test alone: random corners at scales 1e-20 .. 1e20, corners whose edges'
// dot or whose turn lies within a hair of either limit, and zero, huge, infinite and NaN edges.
TEST(SimplifyCorner, GivesTheFloatTestsAnswer) {
  UInt state = 99;
  auto unit = [&] {
    state = state * 1664525u + 1013904223u;
    return Flt(Int(state >> 8) - (1 << 23)) / Flt(1 << 23);  // -1 .. 1
  };
  auto direction = [&] {
    Vec v(unit(), unit(), unit());
    v.normalize();
    return v;
  };
  Int cases = 0, sure_side = 0;
  auto check = [&](const Vec &e1, const Vec &e2, const Vec &normal) {
    ASSERT_EQ(SimplifyCornerFails(e1, e2, normal), PlainCornerFails(e1, e2, normal)) << e1.x << " " << e1.y << " " << e1.z << " | " << e2.x << " " << e2.y
                                                                                    << " " << e2.z << " | " << normal.x << " " << normal.y << " " << normal.z;
    cases++;
    sure_side += !PlainCornerFails(e1, e2, normal);
  };
  for (Int i = 0; i < 200000; i++) {
    const Flt scale = std::pow(10.0f, Flt(i % 41 - 20)), scale2 = i % 3 ? scale : scale * 1e-3f;
    const Vec a = direction() * scale, n = direction();
    Vec b = direction() * scale2;
    switch (i % 4) {
      case 0:  // anywhere
        break;
      case 1: {  // the edges' dot near 0.999 or near 0.998 where the sure answer starts (either way)
        Vec side = Cross(a, n);
        side.normalize();
        Vec along = a;
        along.normalize();
        const Flt cos = (i & 8 ? -1 : 1) * (i & 16 ? 0.999f + unit() * 2e-6f : 0.998f + unit() * 2e-4f), sin = std::sqrt(1 - cos * cos);
        b = (along * cos + side * sin) * scale2;
        break;
      }
      default: {  // the turn near 0.2, or near 0.201 where the sure answer starts
        Vec c = Cross(a, b);
        c.normalize();
        Vec across = Cross(c, direction());
        across.normalize();
        const Flt dot = i % 4 == 2 ? 0.2f + unit() * 2e-6f : 0.201f + unit() * 2e-4f;
        check(a, b, c * dot + across * std::sqrt(1 - dot * dot));
        continue;
      }
    }
    check(a, b, n);
    check(a, b, Vec(0, 1, 0));
  }
  const Flt inf = std::numeric_limits<Flt>::infinity(), nan = std::numeric_limits<Flt>::quiet_NaN();
  const Vec up(0, 1, 0), x(1, 0, 0), z(0, 0, 1);
  for (const Vec &e : {Vec(0, 0, 0), Vec(1e-23f, 0, 0), Vec(1e-16f, 1e-16f, 0), Vec(1e19f, 0, 0), Vec(3e19f, 1e19f, 0), Vec(inf, 0, 0), Vec(nan, 0, 0), x * 1e-15f})
    for (const Vec &n : {up, Vec(0, 0, 0), Vec(nan, 1, 0)}) {
      check(e, z, n);
      check(z, e, n);
      check(e, e, n);
    }
  EXPECT_GT(sure_side, cases / 4);  // many far from both limits
}
