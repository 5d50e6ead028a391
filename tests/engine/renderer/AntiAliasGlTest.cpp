// Edge anti-aliasing on llvmpipe at 128 x 128: FXAA softens a hard diagonal edge and leaves the
// flat areas as they were; MLAA and SMAA mark exactly their edge pixels in the stencil and change
// only pixels at the edge and blend steps in order; SMAA follows a diagonal line along its run of
// steps; a lookup image missing or of another size or type leaves its method off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <span>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "image/ImageType.h"
#include "renderer/AntiAliasTables.h"
#include "string/Utf8.h"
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
      Renderer.mlaaArea.clear(), Renderer.smaaArea.clear(), Renderer.smaaSearch.clear();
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
  // White above a shallow staircase (the columns 8 k to 8 k + 7 white down to row 40 + k), black
  // below it.
  static ImageRTPtr shallow() {
    ImageRTPtr t = source(Vec4(0, 0, 0, 1), RT_RGBA);
    for (Int k = 0; k < S / 8; k++)
      paint(*t, Rect(Vec2(-1 + 16 * Flt(k) / S, 1 - 2 * Flt(40 + k) / S), Vec2(-1 + 16 * Flt(k + 1) / S, 1)), Vec4(1, 1, 1, 1));
    return t;
  }
  // A line a little shallower than the diagonal: row y white up to column y + y / 8 (runs of eight
  // one-pixel steps, then a step of two), black right of it.
  static ImageRTPtr nearDiagonal() {
    ImageRTPtr t = source(Vec4(0, 0, 0, 1), RT_RGBA);
    for (Int y = 0; y < S; y++) {
      Flt top = 1 - 2 * Flt(y) / S, bottom = 1 - 2 * Flt(y + 1) / S;
      paint(*t, Rect(Vec2(-1, bottom), Vec2(-1 + 2 * Flt(y + y / 8 + 1) / S, top)), Vec4(1, 1, 1, 1));
    }
    return t;
  }
  // The build's image of table under its full name, checked against expected's size and type.
  static ImagePtr built(const AntiAliasTable &table, const AntiAliasTable &expected) {
    const Str name = XNTest::Name(std::string(XNTest::DataDir) + "/") + table.name;
    return AntiAliasTableLoad(AntiAliasTable{name, expected.w, expected.h, expected.type});
  }
  static ImagePtr built(const AntiAliasTable &table) { return built(table, table); }
  // Whether the pixel differs from a 4-neighbour in the picture (only the left or upper one when
  // leading).
  static Bool edge(const std::vector<Color> &px, Int x, Int y, Bool leading = false) {
    const Int near[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (auto &n : std::span(near, leading ? 2 : 4)) {
      Int nx = x + n[0], ny = y + n[1];
      if (nx >= 0 && ny >= 0 && nx < S && ny < S && at(px, nx, ny).g != at(px, x, y).g) return true;
    }
    return false;
  }
  // The staircase anti-aliased by mode (which must be on) over a depth-stencil of its size with a
  // cleared stencil; in: the staircase's pixels, out: the result's.
  void run(Int mode, std::vector<Color> &in, std::vector<Color> &out, ImageRTPtr (*picture)() = diagonal) {
    D.antiAlias(mode);
    ASSERT_EQ(Renderer.hasAntiAliasing(1), mode);
    ImageRTPtr src = picture();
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
class AntiAliasEdges : public AntiAliasGl, public testing::WithParamInterface<Int> {};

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

// MLAA marks every pixel with a step to a neighbour, SMAA those with a step to the left or upper
// one (their weights reach the others).
TEST_P(AntiAliasEdges, MarkTheEdgePixelsAndChangeOnlyPixelsAtTheEdge) {
  const Int mode = GetParam();
  Renderer.mlaaArea = built(MlaaAreaTable);
  Renderer.smaaArea = built(SmaaAreaTable);
  Renderer.smaaSearch = built(SmaaSearchTable);
  ASSERT_TRUE(Renderer.mlaaArea && Renderer.smaaArea && Renderer.smaaSearch);
  std::vector<Color> in, out;
  ASSERT_NO_FATAL_FAILURE(run(mode, in, out));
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
      ASSERT_EQ(at(marked, x, y).g, edge(in, x, y, mode == 3) ? 255 : 0) << x << " " << y;
      if (!edge(in, x, y)) {
        ASSERT_EQ(at(out, x, y), at(in, x, y)) << x << " " << y;
      }
      blended += at(out, x, y).g > 10 && at(out, x, y).g < 245;
    }
  // Each step of the staircase softened on both sides of it.
  EXPECT_GT(blended, S);
}
// A shallow edge's steps blend along their length: the row where the edge steps down (black left
// of column 8 k, white from it) goes steadily from dark to bright through several levels over the
// four pixels either side of the step. (The two pixels at the step have areas along both axes;
// blended along both, the dark one ended brighter than the bright one.)
TEST_P(AntiAliasEdges, ShallowEdgesRampAlongTheirSteps) {
  const Int mode = GetParam();
  Renderer.mlaaArea = built(MlaaAreaTable);
  Renderer.smaaArea = built(SmaaAreaTable);
  Renderer.smaaSearch = built(SmaaSearchTable);
  std::vector<Color> in, out;
  ASSERT_NO_FATAL_FAILURE(run(mode, in, out, shallow));
  for (Int k = 2; k < S / 8 - 2; k++) {
    const Int y = 39 + k;
    std::set<Int> levels;
    for (Int x = 8 * k - 4; x < 8 * k + 4; x++) {
      if (at(out, x, y).g > 5 && at(out, x, y).g < 250) levels.insert(at(out, x, y).g);
      if (x > 8 * k - 4) {
        EXPECT_GE(at(out, x, y).g + 2, at(out, x - 1, y).g) << "step " << k << " column " << x;
      }
    }
    EXPECT_LT(at(out, 8 * k - 4, y).g, 64) << "step " << k;
    EXPECT_GT(at(out, 8 * k + 3, y).g, 192) << "step " << k;
    EXPECT_GE(levels.size(), 4u) << "step " << k;
  }
}
INSTANTIATE_TEST_SUITE_P(MlaaAndSmaa, AntiAliasEdges, testing::Values(2, 3));

// SMAA follows a diagonal line's course along its run of steps: the rows 8 m to 8 m + 7 step at
// columns 9 m to 9 m + 7. The line lies below the steps' corners at the run's start and above them
// at its end, so the white pixel under each step blends less with the black above along the run
// (from nearly half), and the black pixel above it more (to nearly half). Taken as straight
// lines one pixel long, every step would blend alike.
TEST_F(AntiAliasGl, SmaaBlendsADiagonalLineAlongItsRun) {
  Renderer.smaaArea = built(SmaaAreaTable);
  Renderer.smaaSearch = built(SmaaSearchTable);
  std::vector<Color> in, out;
  ASSERT_NO_FATAL_FAILURE(run(3, in, out, nearDiagonal));
  for (Int m = 2; m < 12; m++) {
    std::set<Int> levels;
    for (Int i = 0; i < 8; i++) {
      const Int x = 9 * m + i, y = 8 * m + i;
      ASSERT_EQ(at(in, x, y).g, 255) << x << " " << y;
      ASSERT_EQ(at(in, x, y - 1).g, 0) << x << " " << y;
      levels.insert(at(out, x, y).g);
      if (i > 0) {
        EXPECT_GE(at(out, x, y).g + 1, at(out, x - 1, y - 1).g) << "run " << m << " step " << i;
        EXPECT_GE(at(out, x, y - 1).g + 1, at(out, x - 1, y - 2).g) << "run " << m << " step " << i;
      }
    }
    EXPECT_GE(levels.size(), 5u) << "run " << m;
    EXPECT_LT(at(out, 9 * m, 8 * m).g, 160) << "run " << m;
    EXPECT_GT(at(out, 9 * m + 7, 8 * m + 6).g, 96) << "run " << m;
  }
}

TEST_F(AntiAliasGl, ALookupImageOfAnotherSizeOrTypeIsNotTaken) {
  for (const AntiAliasTable *t : {&MlaaAreaTable, &SmaaAreaTable, &SmaaSearchTable}) {
    SCOPED_TRACE(static_cast<CChar8 *>(UTF8(Str(t->name))));
    const Int other_type = t->type == IMAGE_L8 ? IMAGE_L8A8 : IMAGE_L8;
    EXPECT_TRUE(built(*t));
    EXPECT_FALSE(built(*t, AntiAliasTable{t->name, t->w + 1, t->h, t->type}));
    EXPECT_FALSE(built(*t, AntiAliasTable{t->name, t->w, t->h - 1, t->type}));
    EXPECT_FALSE(built(*t, AntiAliasTable{t->name, t->w, t->h, other_type}));
  }
  // SMAA's images swapped: each the other's size and type.
  EXPECT_FALSE(built(SmaaAreaTable, SmaaSearchTable));
  EXPECT_FALSE(AntiAliasTableLoad(AntiAliasTable{u"Gfx/Fx/No Such Table.gfx", 4, 4, IMAGE_L8}));
}
}  // namespace
