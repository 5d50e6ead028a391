#pragma once
// Integer vectors (corner indices, bone and weight bytes) as plain lists, so tests compare and
// print them with gtest: EXPECT_EQ(Ints(m.triVertices[0]), (Ints{0, 1, 2})).
#include <vector>

#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XNTest {
using Ints = std::vector<XN::Int>;
inline Ints ToInts(const XN::VecI2 &v) { return {v.x, v.y}; }
inline Ints ToInts(const XN::VecI &v) { return {v.x, v.y, v.z}; }
inline Ints ToInts(const XN::VecI4 &v) { return {v.x, v.y, v.z, v.w}; }
inline Ints ToInts(const XN::VecB4 &v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace XNTest
