#include "graphics/VtxInd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Rect.h"
#include "image/LockMode.h"
#include "graphics/VtxFormats.h"
#include "image/Image.h"
#include "math/ColorConstants.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
std::vector<UShort> ListIndices(const IndexBuffer &ib, Int count) {
  const UShort *data = reinterpret_cast<const UShort *>(ib.lockRead());
  std::vector<UShort> out(data, data + count);
  ib.unlockRead();
  return out;
}
}  // namespace

TEST(VtxInd, CapacitiesAndTheStartSlotAfterATypeChange) {
  RecordingVtxInd rec;
  const struct {
    Byte type;
    Int capacity;
  } cases[] = {{VTX_2D_FLAT, 2048}, {VTX_2D_COLOR, 1365}, {VTX_3D_TAN, 315}, {VTX_FULL, 170}};
  for (const auto &c : cases) {
    VtxInd::setType(c.type, 0);
    EXPECT_EQ(VtxInd::buffer.vtxNum, c.capacity) << Int(c.type);
    EXPECT_EQ(VtxInd::buffer.vtxSize, VtxTypeSize(c.type));
    VtxInd::clear();
  }
  // 100 vertices of 12 bytes drawn from slot 0: 1200 bytes appended, so the next 16-byte
  // vertices go to slot 75 (1200 bytes in), and 36-byte ones after those (1248 bytes) to the
  // next whole slot, 35 (1260 bytes in).
  VtxInd::setType(VTX_2D_COLOR, 0);
  ASSERT_NE(VtxInd::addVtx(99), nullptr);
  VtxInd::addVtx(1);
  VtxInd::flush();
  EXPECT_EQ(VtxInd::first, 0);
  VtxInd::clear();
  VtxInd::setType(VTX_2D_TEX, 0);
  VtxInd::addVtx(3);
  VtxInd::flush();
  EXPECT_EQ(VtxInd::first, 75);
  VtxInd::clear();
  VtxInd::setType(VTX_3D_SIMPLE, 0);
  VtxInd::addVtx(3);
  VtxInd::flush();
  EXPECT_EQ(VtxInd::first, 35);
  EXPECT_EQ(rec.batches.size(), 3u);
  VtxInd::clear();
}

TEST(VtxInd, OverflowQuadsStripsAndPrimitiveCounts) {
  RecordingVtxInd rec;
  VtxInd::color(RED);
  VtxInd::setType(VTX_2D_FLAT, 0);
  ASSERT_NE(VtxInd::addVtx(10), nullptr);
  EXPECT_EQ(VtxInd::addVtx(2049), nullptr);  // more than the buffer: the 10 are drawn, nothing queued
  EXPECT_EQ(rec.batches, (std::vector<std::string>{"tris 9 255,0,0,255"}));
  EXPECT_EQ(VtxInd::queued, 0);
  VtxInd::clear();

  // 6 vertices in quad mode: one quad drawn (2 triangles), all 6 appended.
  VtxInd::setType(VTX_2D_FLAT, VTX_QUADS);
  VtxInd::addVtx(6);
  VtxInd::flush();
  EXPECT_EQ(rec.batches.back(), "quads 4 255,0,0,255");
  const Int quads_first = VtxInd::first;
  VtxInd::clear();

  // A line strip of one vertex draws nothing and appends nothing.
  VtxInd::setType(VTX_2D_FLAT, VTX_LINES | VTX_STRIP);
  VtxInd::addVtx(1);
  VtxInd::flush();
  EXPECT_EQ(rec.batches.size(), 2u);
  // Counts per primitive: a strip of 5 draws 3 triangles (5 vertices), a line list of 5 two lines.
  VtxInd::setType(VTX_2D_FLAT, VTX_STRIP);
  VtxInd::addVtx(5);
  VtxInd::flush();
  EXPECT_EQ(VtxInd::first, quads_first + 6);
  VtxInd::setType(VTX_2D_FLAT, VTX_LINES);
  VtxInd::addVtx(5);
  VtxInd::end();
  EXPECT_EQ(rec.batches, (std::vector<std::string>{"tris 9 255,0,0,255", "quads 4 255,0,0,255", "strip 5 255,0,0,255", "lines 4 255,0,0,255"}));
}

TEST(VtxInd, FlushRulesColourTechniqueAndIndexLists) {
  RecordingVtxInd rec;
  VtxInd::color(RED);
  VtxInd::tri2D(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1));
  VtxInd::color(RED);  // the same colour: nothing drawn yet
  EXPECT_TRUE(rec.batches.empty());
  VtxInd::color(BLUE);  // another: the queued triangle is drawn first, in red
  EXPECT_EQ(rec.batches, (std::vector<std::string>{"tris 3 255,0,0,255"}));
  VtxInd::end();
  // A type without a default technique draws only with one given.
  VtxInd::setType(VTX_3D_NRM, 0);
  EXPECT_EQ(VtxInd::technique, nullptr);
  VtxInd::addVtx(3);
  VtxInd::end();
  EXPECT_EQ(rec.batches.size(), 1u);
  VtxInd::shader(&rec.tech());
  VtxInd::setType(VTX_3D_NRM, 0);
  VtxInd::addVtx(3);
  VtxInd::end();
  EXPECT_EQ(rec.batches.size(), 2u);
  // An index list shorter than asked discards the vertices.
  VtxInd::setType(VTX_2D_FLAT, 0);
  VtxInd::addVtx(8);
  VtxInd::flushIndexed(RingIndexes, 30);
  EXPECT_EQ(VtxInd::queued, 0);
  EXPECT_EQ(rec.batches.size(), 2u);
  VtxInd::clear();
}

TEST(VtxInd, ClearRestoresDepthWriteAndResetsTheBatch) {
  RecordingVtxInd rec;
  D.depthWrite(true);
  VtxInd::depthWrite(false);
  VtxInd::depthWrite(false);
  EXPECT_FALSE(D.depthWriteOn);
  VtxInd::cull(true);
  VtxInd::setType(VTX_2D_FLAT, 0);
  MaterialCurrent = &MaterialDefault;
  MaterialMulti[0] = MaterialMulti[1] = &MaterialDefault;
  VtxInd::clear();
  EXPECT_TRUE(MaterialCurrent == nullptr && MaterialMulti[0] == nullptr);
  EXPECT_EQ(MaterialMulti[1], &MaterialDefault);  // only the first slot
  MaterialMulti[1] = nullptr;
  EXPECT_TRUE(D.depthWriteOn);
  EXPECT_EQ(VtxInd::flags, 0);
  EXPECT_EQ(VtxInd::type, 0);
  EXPECT_EQ(VtxInd::technique, nullptr);
  // The 3-D types cull by flag bit 0, set before the type.
  VtxInd::cull(true);
  VtxInd::setType(VTX_3D_FLAT, 0);
  EXPECT_TRUE(D.cullOn && D.depthOn);
  VtxInd::clear();
  VtxInd::setType(VTX_2D_FLAT, 0);
  EXPECT_FALSE(D.cullOn || D.depthOn);
  VtxInd::clear();
  // The "Col" sampler presets last until the next clear.
  ShaderImage *col = ShaderImages.get(Str8("Col"));
  const struct {
    void (*set)();
    const SamplerPreset *preset;
  } presets[] = {{VtxInd::wrap, &SamplerPresetWrap}, {VtxInd::wrapX, &SamplerPresetWrapU}, {VtxInd::clamp, &SamplerPresetClamp}};
  for (const auto &p : presets) {
    p.set();
    EXPECT_EQ(col->sampler, p.preset);
    EXPECT_EQ(VtxInd::flags, 8);
    VtxInd::clear();
    EXPECT_EQ(col->sampler, nullptr);
  }
}

TEST(VtxInd, PrimitivesWriteTheirCornersAndCoordinates) {
  RecordingVtxInd rec;
  // Half a pixel of (0.001, 0.002): 1000 x 500 pixels over 2 x 2 screen units.
  const Int old_w = D.windowW, old_h = D.windowH;
  const Flt old_sw = D.w, old_sh = D.h;
  D.windowW = 1000, D.windowH = 500, D.w = D.h = 1;
  VtxInd::rectBorder(Rect{{0, 0}, {1, 1}});
  VtxInd::end();
  D.windowW = old_w, D.windowH = old_h, D.w = old_sw, D.h = old_sh;
  ASSERT_EQ(rec.lines2D.size(), 4u);
  EXPECT_NEAR(rec.lines2D[0][0].x, 0.001f, 1e-6f);
  EXPECT_NEAR(rec.lines2D[0][0].y, 0.998f, 1e-6f);
  EXPECT_NEAR(rec.lines2D[1][0].x, 0.999f, 1e-6f);
  EXPECT_NEAR(rec.lines2D[1][1].y, 0.002f, 1e-6f);

  rec.drawn.clear();
  VtxInd::rectGradientY(RED, BLUE, Rect{{0, 0}, {2, 1}});
  VtxInd::end();
  EXPECT_EQ(rec.drawn, (std::vector<Vec2>{Vec2(0, 1), Vec2(2, 1), Vec2(2, 0), Vec2(0, 0)}));
  ASSERT_EQ(rec.colors.size(), 4u);
  EXPECT_EQ(rec.colors[1].r, 255);
  EXPECT_EQ(rec.colors[2].b, 255);

  rec.drawn.clear();
  VtxInd::lineThick2D(Vec2(0, 0), Vec2(2, 0), 0.5f);
  VtxInd::end();
  EXPECT_EQ(rec.drawn, (std::vector<Vec2>{Vec2(0, 0.5f), Vec2(2, 0.5f), Vec2(2, -0.5f), Vec2(0, -0.5f)}));

  // A 100 x 50 picture in a 128 x 64 texture: coordinates scaled by its coverage.
  Image image;
  ASSERT_TRUE(image.createTry(128, 64, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  image.setPartialSize(100, 50, 1);
  VtxInd::image(&image);
  VtxInd::imageRect(Rect{{0, 0}, {1, 1}});
  VtxInd::end();
  ASSERT_EQ(rec.texCoords.size(), 4u);
  EXPECT_NEAR(rec.texCoords[2].x, 0.78125f, 1e-6f);
  EXPECT_NEAR(rec.texCoords[2].y, 0.78125f, 1e-6f);
  VtxInd::image(&image);
  const Vtx3DTex v[4] = {{Vec(0, 0, 1), Vec2(1, 1)}, {Vec(1, 0, 1), Vec2(0.5f, 1)}, {Vec(1, 1, 1), Vec2(0, 0)}, {Vec(0, 1, 1), Vec2(1, 0)}};
  VtxInd::faceQuad(VTX_3D_TEX, &v[0], &v[1], &v[2], &v[3]);
  VtxInd::end();
  ASSERT_EQ(rec.texCoords.size(), 8u);
  EXPECT_NEAR(rec.texCoords[5].x, 0.390625f, 1e-6f);
  VtxInd::image(nullptr);

  // Glyph quads carry 3.5 at the top and -1.5 at the bottom.
  VtxInd::fontQuad(Rect{{0, 0}, {1, 1}}, Rect{{0, 0}, {1, 1}});
  const Vtx2DFont *glyph = reinterpret_cast<const Vtx2DFont *>(VtxInd::staged);
  EXPECT_EQ(glyph[0].shade, 3.5f);
  EXPECT_EQ(glyph[3].shade, -1.5f);
  EXPECT_EQ(glyph[3].pos, Vec2(0, 0));
  VtxInd::end();
}

TEST(VtxInd, SharedIndexLists) {
  RecordingVtxInd rec;
  EXPECT_EQ(QuadIndexes.indNum, 98304);
  EXPECT_EQ(ListIndices(QuadIndexes, 12), (std::vector<UShort>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6}));
  const UShort *quads = reinterpret_cast<const UShort *>(QuadIndexes.lockRead());
  EXPECT_EQ(quads[98303], 65534);
  QuadIndexes.unlockRead();
  EXPECT_EQ(ListIndices(FrameIndexes, 24), (std::vector<UShort>{0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 3, 0, 7, 0, 4, 7, 8, 3, 9, 3, 7, 9}));
  // The eight border cells come first; the centre cell's triangles (5, 6, 9), (6, 10, 9) last.
  std::vector<UShort> grid = ListIndices(Grid3x3Indexes, 54);
  for (Int t = 0; t < 16; t++) {
    std::vector<UShort> tri(grid.begin() + 3 * t, grid.begin() + 3 * t + 3);
    EXPECT_NE(tri, (std::vector<UShort>{5, 6, 9})) << t;
    EXPECT_NE(tri, (std::vector<UShort>{6, 10, 9})) << t;
  }
  EXPECT_EQ(std::vector<UShort>(grid.begin() + 48, grid.end()), (std::vector<UShort>{5, 6, 9, 6, 10, 9}));
  EXPECT_EQ(std::vector<UShort>(grid.begin(), grid.begin() + 6), (std::vector<UShort>{0, 1, 4, 1, 5, 4}));
  std::vector<UShort> split = ListIndices(Grid3x3SplitIndexes, 54);
  EXPECT_EQ(std::vector<UShort>(split.begin() + 48, split.end()), (std::vector<UShort>{8, 9, 11, 9, 12, 11}));
  std::vector<UShort> ring = ListIndices(RingFilledIndexes, 30);
  EXPECT_EQ(ListIndices(RingIndexes, 24), std::vector<UShort>(ring.begin(), ring.begin() + 24));
  EXPECT_EQ(std::vector<UShort>(ring.begin() + 24, ring.end()), (std::vector<UShort>{4, 5, 6, 6, 7, 4}));
  EXPECT_TRUE(VtxInd::declNrm && VtxInd::declSkin);
  EXPECT_EQ(VtxInd::declSkin->stride, 32);
  EXPECT_EQ(VtxInd::decls[15].stride, 32);
  EXPECT_EQ(VtxInd::declXYZW.stride, 40);
}

TEST(VtxInd, WithoutTheLayerNothingIsQueued) {
  EXPECT_EQ(VtxInd::addVtx(4), nullptr);
  VtxInd::color(RED);
  VtxInd::rect(Rect{{0, 0}, {1, 1}});
  VtxInd::line3DColor(RED, Vec(0, 0, 0), Vec(1, 1, 1));
  VtxInd::end();
  EXPECT_EQ(VtxInd::queued, 0);
}
