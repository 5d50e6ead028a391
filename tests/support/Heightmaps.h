#pragma once
// Heightmap test helpers: the "Material" cache loading every name while a test runs, flat
// fields, and comparable forms of slots and colours.
#include <gtest/gtest.h>

#include <array>

#include "game/Heightmap.h"

namespace XNTest {
inline XN::Bool LoadAnyMaterial(XN::Material &, const XN::Str &, XN::Ptr) { return true; }

// Materials load from any name while one lives; the cache is emptied at both ends.
struct AnyMaterials {
  AnyMaterials() {
    XN::Materials.del();
    XN::Materials.setLoadUser(LoadAnyMaterial, nullptr);
  }
  ~AnyMaterials() {
    XN::Materials.del();
    XN::Materials.setLoadUser(nullptr, nullptr);
  }
};

// A field of res (by the resolution rule) at height, every vertex of material (or none), no
// neighbours.
inline XN::Heightmap &Flat(XN::Heightmap &h, XN::Int res, XN::Flt height, const XN::MaterialPtr &m = nullptr) {
  return h.create(res, height, m, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

inline std::array<int, 3> Of(const XN::VecB &v) { return {v.x, v.y, v.z}; }
inline std::array<int, 4> Of(const XN::Color &c) { return {c.r, c.g, c.b, c.a}; }
inline std::array<float, 3> Of(const XN::Vec &v) { return {v.x, v.y, v.z}; }

// The vertex's index bytes and weights read as bytes.
inline void ExpectIndex(const XN::Heightmap &h, XN::Int x, XN::Int y, XN::VecB index, XN::VecB weights) {
  XN::VecB i, w;
  EXPECT_TRUE(h.getMaterialIndex(x, y, i, w));
  EXPECT_EQ(Of(i), Of(index)) << x << "," << y;
  EXPECT_EQ(Of(w), Of(weights)) << x << "," << y;
}

// The vertex's weights read as floats.
inline XN::Vec WeightsF(const XN::Heightmap &h, XN::Int x, XN::Int y) {
  XN::VecB index;
  XN::Vec w;
  EXPECT_TRUE(h.getMaterialIndex(x, y, index, w));
  return w;
}
}  // namespace XNTest
