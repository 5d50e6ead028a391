#pragma once
// The vertex records of immediate drawing's coloured and textured layouts (VTX_2D_COLOR, VTX_2D_TEX, VTX_3D_COLOR of
// graphics/VtxInd.h), as written into the room VtxInd::addVtx gives. The flat layouts are a
// plain Vec2 or Vec. Their sizes are those the device uploads.
#include <cstddef>

#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Vtx2DColor {
  Vec2 pos;
  Color color;
};
struct Vtx2DTex {
  Vec2 pos, tex;
};
struct Vtx3DColor {
  Vec pos;
  Color color;
};

static_assert(RawValueLayout<Vtx2DColor, 12> && offsetof(Vtx2DColor, color) == 8);
static_assert(RawValueLayout<Vtx2DTex, 16> && offsetof(Vtx2DTex, tex) == 8);
static_assert(RawValueLayout<Vtx3DColor, 16> && offsetof(Vtx3DColor, color) == 12);
}  // namespace XN
