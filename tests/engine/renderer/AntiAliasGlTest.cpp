// Edge anti-aliasing on llvmpipe at 128 x 128: FXAA softens a hard diagonal edge and leaves the
// flat areas as they were; MLAA marks exactly the edge pixels in the stencil and blends only
// them; a lookup image missing or of another size or type leaves its method off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "image/ImageType.h"
#include "renderer/AntiAliasTables.h"
#include "support/EffectPassGl.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
class AntiAliasGl : public XNTest::EffectPassGl {
 protected:
  void TearDown() override {
    if (!IsSkipped()) {
      Renderer.color.clear();
      Renderer.depth.clear();
      Renderer.mlaaArea.clear();
      D.antiAlias(0);
    }
    EffectPassGl::TearDown();
  }
  // White left of a staircase diagonal (row y white up to column y), black right of it.
  static ImageRTPtr diagonal() {
    ImageRTPtr t = source(Vec4(0, 0, 0, 1), RT_RGBA);
    for (Int y = 0; y < S; y++) {
      Flt top = 1 - 2 * Flt(y) / S, bottom = 1 - 2 * Flt(y + 1) / S;
      paint(*t, Rect(Vec2(-1, bottom), Vec2(-1 + 2 * Flt(y + 1) / S, top)), Vec4(1, 1, 1, 1));
    }
    return t;
  }
  // The build's MLAA area image under its full name, checked against table's size and type.
  static ImagePtr built(const AntiAliasTable &table) {
    const Str name = XNTest::Name(std::string(XNTest::DataDir) + "/Gfx/Fx/MLAA Area.gfx");
    return AntiAliasTableLoad(AntiAliasTable{name, table.w, table.h, table.type});
  }
  // Whether the pixel differs from a 4-neighbour in the picture.
  static Bool edge(const std::vector<Color> &px, Int x, Int y) {
    const Int near[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (auto &n : near) {
      Int nx = x + n[0], ny = y + n[1];
      if (nx >= 0 && ny >= 0 && nx < S && ny < S && at(px, nx, ny).g != at(px, x, y).g) return true;
    }
    return false;
  }
  // The staircase anti-aliased by mode (which must be on) over a depth-stencil of its size with a
  // cleared stencil; in: the staircase's pixels, out: the result's.
  void run(Int mode, std::vector<Color> &in, std::vector<Color> &out) {
    D.antiAlias(mode);
    ASSERT_EQ(Renderer.hasAntiAliasing(1), mode);
    ImageRTPtr src = diagonal();
    in = readBack(*src);
    Renderer.color = src;
    Renderer.depth.getDS(S, S, 1);
    Renderer.set(nullptr, nullptr, nullptr, nullptr, Renderer.depth.data(), false);
    D.clearDepthStencil(0);
    Renderer.antiAlias();
    ASSERT_NE(Renderer.color.data(), src.data());
    out = readBack(*Renderer.color);
    ASSERT_EQ(out.size(), in.size());
  }
};

TEST_F(AntiAliasGl, FxaaSoftensAHardDiagonalEdgeAndKeepsTheFlatAreas) {
  std::vector<Color> in, out;
  ASSERT_NO_FATAL_FAILURE(run(1, in, out));
  // The source is hard: only 0 and 255. Across the edge the result steps through values between.
  Int between = 0;
  for (Int y = 8; y < S - 8; y++) {
    for (Int x = 0; x < S; x++) ASSERT_TRUE(at(in, x, y).g == 0 || at(in, x, y).g == 255);
    for (Int x = y - 2; x <= y + 2; x++) between += at(out, x, y).g > 10 && at(out, x, y).g < 245;
    // A read-back gradient along the row: never rising from white to black.
    for (Int x = y - 3; x < y + 3; x++) ASSERT_GE(at(out, x, y).g + 2, at(out, x + 1, y).g) << x << " " << y;
  }
  EXPECT_GT(between, S - 16);
  // Far from the edge: byte-equal.
  for (Int y = 0; y < S; y++)
    for (Int x = 0; x < S; x++)
      if (std::abs(x - y) > 3) {
        ASSERT_EQ(at(out, x, y).g, at(in, x, y).g) << x << " " << y;
      }
}

TEST_F(AntiAliasGl, AMethodWithoutItsLookupImagesStaysOff) {
  for (Int mode : {2, 3}) {
    D.antiAlias(mode);
    Renderer.mlaaArea.clear(), Renderer.smaaArea.clear(), Renderer.smaaSearch.clear();
    EXPECT_EQ(Renderer.hasAntiAliasing(1), 0) << mode;
    ImageRTPtr src = diagonal();
    Renderer.color = src;
    Renderer.depth.getDS(S, S, 1);
    Renderer.antiAlias();
    EXPECT_EQ(Renderer.color.data(), src.data()) << mode;
  }
}

TEST_F(AntiAliasGl, MlaaMarksTheEdgePixelsAndBlendsOnlyThem) {
  Renderer.mlaaArea = built(MlaaAreaTable);
  ASSERT_TRUE(Renderer.mlaaArea);
  std::vector<Color> in, out;
  ASSERT_NO_FATAL_FAILURE(run(2, in, out));
  // The stencil's marks drawn white through a test for 64.
  ImageRTPtr marks = source(Vec4(0, 0, 0, 1), RT_RGBA);
  Renderer.set(marks.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), false);
  D.alpha(ALPHA_NONE);
  D.depthTestOnly(true);
  D.stencil(4);
  D.stencilRef(64);
  ShaderDrawColor(Vec4(1, 1, 1, 1));
  D.stencil(0);
  D.depthDefaults();
  std::vector<Color> marked = readBack(*marks);
  ASSERT_EQ(marked.size(), in.size());
  Int blended = 0;
  for (Int y = 0; y < S; y++)
    for (Int x = 0; x < S; x++) {
      const Bool e = edge(in, x, y);
      ASSERT_EQ(at(marked, x, y).g, e ? 255 : 0) << x << " " << y;
      if (!e) {
        ASSERT_EQ(at(out, x, y).g, at(in, x, y).g) << x << " " << y;
      }
      blended += at(out, x, y).g > 10 && at(out, x, y).g < 245;
    }
  // Each step of the staircase softened on both sides of it.
  EXPECT_GT(blended, S);
}

TEST_F(AntiAliasGl, ALookupImageOfAnotherSizeOrTypeIsNotTaken) {
  EXPECT_TRUE(built(MlaaAreaTable));
  EXPECT_FALSE(built(AntiAliasTable{MlaaAreaTable.name, MlaaAreaTable.w + 1, MlaaAreaTable.h, MlaaAreaTable.type}));
  EXPECT_FALSE(built(AntiAliasTable{MlaaAreaTable.name, MlaaAreaTable.w, MlaaAreaTable.h - 1, MlaaAreaTable.type}));
  EXPECT_FALSE(built(AntiAliasTable{MlaaAreaTable.name, MlaaAreaTable.w, MlaaAreaTable.h, IMAGE_L8}));
  EXPECT_FALSE(AntiAliasTableLoad(AntiAliasTable{u"Gfx/Fx/No Such Table.gfx", 4, 4, IMAGE_L8}));
}
}  // namespace
