#pragma once
// The half-float vectors of the 16-bit float pixel formats, made component by component with
// F16From32 (truncating). Pure functions.
#include "math/HalfConvert.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
constexpr VecH2 HalfVec2(const Vec2 &v) { return VecH2(F16From32(v.x), F16From32(v.y)); }
constexpr VecH HalfVec3(const Vec &v) { return VecH(F16From32(v.x), F16From32(v.y), F16From32(v.z)); }
constexpr VecH4 HalfVec4(const Vec4 &v) { return VecH4(F16From32(v.x), F16From32(v.y), F16From32(v.z), F16From32(v.w)); }
}  // namespace XN
