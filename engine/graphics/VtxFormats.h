#pragma once
// The vertex records of the immediate drawing layer's 16 vertex types (VtxType of
// graphics/VtxInd.h), as written into the room VtxInd::addVtx gives. Their sizes and offsets are
// those of the layer's declarations. Positions are screen units (y up) for the 2-D types and
// world space for the 3-D ones; texture coordinates have v downward.
#include <cstddef>

#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
struct Vtx2DFlat {
  Vec2 pos;
};
struct Vtx2DCol {
  Vec2 pos;
  Color color;
};
struct Vtx2DTex {
  Vec2 pos, tex;
};
struct Vtx2DTexCol {
  Vec2 pos, tex;
  Color color;
};
struct Vtx2DMask {
  Vec2 pos, tex0, tex1;
};
// shade: the third float of font glyphs, 3.5 at the top and -1.5 at the bottom of a glyph.
struct Vtx2DFont {
  Vec2 pos, tex;
  Flt shade;
};
struct Vtx3DFlat {
  Vec pos;
};
struct Vtx3DCol {
  Vec pos;
  Color color;
};
struct Vtx3DTex {
  Vec pos;
  Vec2 tex;
};
struct Vtx3DTexCol {
  Vec pos;
  Vec2 tex;
  Color color;
};
// Billboards: the offset and angle read by the shader as four half floats, corner texture
// coordinates as normalised bytes, the size and the colour.
struct VtxBilb {
  Vec pos;
  VecH4 velAngle;
  VecB4 tex;
  Flt size;
  Color color;
};
struct VtxBilbFrame : VtxBilb {
  Flt frame;
};
struct Vtx3DNrm {
  Vec pos, nrm;
};
struct Vtx3DSimple {
  Vec pos, nrm;
  Vec2 tex;
  Color color;
};
struct Vtx3DTan {
  Vec pos, nrm;
  Vec4 tan;
  Vec2 tex;
  Color color;
};
struct VtxFull {
  Vec pos, hlp, nrm;
  Vec4 tan;
  Vec2 tex0, tex1, tex2;
  Color color;
  VecB4 material, matrix, blend;
  Flt size;
};

static_assert(sizeof(Vtx2DFlat) == 8 && sizeof(Vtx2DCol) == 12 && sizeof(Vtx2DTex) == 16 && sizeof(Vtx2DTexCol) == 20);
static_assert(sizeof(Vtx2DMask) == 24 && sizeof(Vtx2DFont) == 20 && sizeof(Vtx3DFlat) == 12 && sizeof(Vtx3DCol) == 16);
static_assert(sizeof(Vtx3DTex) == 20 && sizeof(Vtx3DTexCol) == 24 && sizeof(VtxBilb) == 32 && sizeof(VtxBilbFrame) == 36);
static_assert(sizeof(Vtx3DNrm) == 24 && sizeof(Vtx3DSimple) == 36 && sizeof(Vtx3DTan) == 52 && sizeof(VtxFull) == 96);
static_assert(offsetof(VtxFull, color) == 76 && offsetof(VtxFull, size) == 92 && offsetof(Vtx3DTan, tex) == 40);
}  // namespace XN
