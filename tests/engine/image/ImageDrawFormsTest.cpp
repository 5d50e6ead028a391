// The filtered, full-screen, tiled, masked, grid, frame, cube-face and billboard drawing forms on
// the memory device's recorded vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/image/RendererTargetsScope.h"
#include "geometry/Rect.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "gui/GuiShadow.h"
#include "image/Image.h"
#include "math/ColorConstants.h"
#include "shader/MainShader.h"

using namespace XN;
using XNTest::RecordingVtxInd;
using XNTest::RendererTargetsScope;

namespace {
// A w x h picture in memory; partial inside a larger stored size when stored is given.
void MakePicture(Image &image, Int w, Int h, Int stored_w = 0, Int stored_h = 0) {
  ASSERT_TRUE(image.createTry(stored_w ? stored_w : w, stored_h ? stored_h : h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  if (stored_w) image.setPartialSize(w, h, 1);
}

void ExpectPointsNear(const std::vector<Vec2> &got, const std::vector<Vec2> &want, const char *name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << name << " " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << name << " " << i;
  }
}

// A shader parameter of four floats standing in for the main shader's, zeroed; the main shader's
// slot is emptied and a parameter made here removed at the end.
struct TestParam {
  ShaderParam *&slot;
  Str8 name;
  Bool own;
  ShaderParam *param;
  explicit TestParam(ShaderParam *&slot, CChar8 *name)
      : slot(slot), name(name), own(!ShaderParams.find(this->name)), param(ShaderParams.get(this->name)) {
    if (!param->cpuSize) param->define(16, 16, 0);
    std::fill(param->data, param->data + 16, Byte(0));
    slot = param;
  }
  ~TestParam() {
    slot = nullptr;
    if (own) ShaderParams.removeKey(name);
  }
  Vec4 value() const {
    const float *f = reinterpret_cast<const float *>(param->data);
    return Vec4(f[0], f[1], f[2], f[3]);
  }
};
}  // namespace

TEST(ImageDrawForms, FilterSwitchesAtOnePixelMore) {
  RendererTargetsScope targets;
  Image image;
  MakePicture(image, 300, 200, 512, 256);
  Renderer.resolution = {600, 400};  // one screen unit: 300 x 200 pixels
  TestParam size(MainShader.imgSize, "ImgSize");
  struct Case {
    Rect rect;
    Bool hq;
  } cases[] = {{Rect({0, 0}, {1, 1}), false},
               {Rect({0, 0}, {1 + 1.0f / 300, 1}), true},
               {Rect({0, 0}, {1, 1 + 1.0f / 200}), true},
               {Rect({0, 0}, {1 + 0.4f / 300, 1 + 0.4f / 200}), false}};
  for (const Case &c : cases) {
    RecordingVtxInd rec;
    std::fill(size.param->data, size.param->data + 16, Byte(0));
    image.drawFilter(c.rect);
    ASSERT_EQ(rec.batches.size(), 1u);
    EXPECT_EQ(size.value().z != 0, c.hq) << c.rect.max.x << " " << c.rect.max.y;
    if (c.hq) {
      EXPECT_FLOAT_EQ(size.value().z, 512);
      EXPECT_FLOAT_EQ(size.value().w, 256);
      EXPECT_FLOAT_EQ(size.value().x, 1.0f / 512);
    }
    ExpectPointsNear({rec.texCoords.back()}, {Vec2(0.5859375f, 0.78125f)}, "corner");
  }
}

TEST(ImageDrawForms, FullScreenKeepsThePicturesAspect) {
  RendererTargetsScope targets;
  Image image;
  MakePicture(image, 64, 32);
  RecordingVtxInd rec;  // creates D, which sets its sizes
  D.w = 16.0f / 9, D.h = 1;
  image.drawFs(0, 0);  // fit inside: the screen's width kept
  image.drawFs(RED, BLUE, 1, 0);  // fill: the height kept
  ASSERT_EQ(rec.drawn.size(), 8u);
  const Flt w = 16.0f / 9;
  ExpectPointsNear({rec.drawn[0], rec.drawn[3]}, {Vec2(-w, w / 2), Vec2(w, -w / 2)}, "fit");
  ExpectPointsNear({rec.drawn[4], rec.drawn[7]}, {Vec2(-2, 1), Vec2(2, -1)}, "fill");
}

TEST(ImageDrawForms, TileRepeatsAtThePicturesAspect) {
  Image image;
  MakePicture(image, 300, 200, 512, 256);
  RecordingVtxInd rec;
  image.drawTile(Rect({0, 0}, {2, 1}), 3);
  ASSERT_EQ(rec.batches.size(), 1u);
  EXPECT_EQ(rec.batches[0].rfind("strip 4", 0), 0u);
  // U = 2 x 3, V = 1.5 x 1 x 3; the partial scale is not applied.
  ExpectPointsNear(rec.texCoords, {Vec2(0, 0), Vec2(6, 0), Vec2(0, 4.5f), Vec2(6, 4.5f)}, "tile");
}

TEST(ImageDrawForms, MaskDrawsTheOverlapOnly) {
  Image image, mask;
  MakePicture(image, 300, 200, 512, 256);
  MakePicture(mask, 16, 16);
  RecordingVtxInd rec;
  const Rect rect({0, 0}, {1, 1});
  image.drawMask(WHITE, BLUE, rect, mask, Rect({0.5f, 0}, {1.5f, 1}));
  ASSERT_EQ(rec.batches.size(), 1u);
  ExpectPointsNear(rec.drawn, {Vec2(0.5f, 1), Vec2(1, 1), Vec2(0.5f, 0), Vec2(1, 0)}, "overlap");
  ExpectPointsNear(rec.texCoords, {Vec2(0.5f * 0.5859375f, 0), Vec2(0.5859375f, 0), Vec2(0.5f * 0.5859375f, 0.78125f), Vec2(0.5859375f, 0.78125f)},
             "picture");
  EXPECT_EQ(ShaderImages.get(Str8("Col1"))->image, &mask);
  // Touching along an edge: a quad of no area; apart: nothing.
  image.drawMask(WHITE, BLUE, rect, mask, Rect({1, 0}, {2, 1}));
  EXPECT_EQ(rec.batches.size(), 2u);
  image.drawMask(WHITE, BLUE, rect, mask, Rect({1.01f, 0}, {2, 1}));
  EXPECT_EQ(rec.batches.size(), 2u);
  ShaderImages.get(Str8("Col1"))->image = nullptr;
}

TEST(ImageDrawForms, GridBordersClampAndTheFrameLeavesTheCentre) {
  Image image;
  MakePicture(image, 300, 200, 512, 256);
  const Flt su = 0.5859375f, sv = 0.78125f;
  struct Case {
    const char *name;
    Rect rect;
    Int form;  // 0 draw3x3, 1 draw3x3Frame, 2 draw3x3Vertical
    const char *batch;
    Flt x1, x2;  // the inner columns
  } cases[] = {
      {"clamped", Rect({0, 0}, {0.3f, 1}), 0, "tris 54", 0.15f, 0.15f},
      {"flipped", Rect({0.3f, 0}, {0, 1}), 0, "tris 54", 0.15f, 0.15f},
      {"wide", Rect({0, 0}, {1, 1}), 1, "tris 48", 0.2f, 0.8f},
      {"vertical", Rect({0, 0}, {1, 1}), 2, "tris 54", 0.2f, 0.8f},
  };
  for (const Case &c : cases) {
    RecordingVtxInd rec;
    if (c.form == 0) image.draw3x3(WHITE, BLUE, c.rect, 0.2f, 0.25f);
    if (c.form == 1) image.draw3x3Frame(WHITE, BLUE, c.rect, 0.2f, 0.25f);
    if (c.form == 2) image.draw3x3Vertical(WHITE, BLUE, c.rect, 0.2f, 0.25f);
    ASSERT_EQ(rec.batches.size(), 1u) << c.name;
    EXPECT_EQ(rec.batches[0].rfind(c.batch, 0), 0u) << c.name << ": " << rec.batches[0];
    // The first cell (top-left) is indices 0, 1, 4 and 1, 5, 4.
    EXPECT_NEAR(rec.drawn[1].x, c.x1, 1e-5f) << c.name;
    EXPECT_NEAR(rec.drawn[0].y, c.rect.max.y, 1e-5f) << c.name;
    EXPECT_NEAR(rec.drawn[2].y, c.rect.max.y - 0.2f, 1e-5f) << c.name;
    // The top-right cell starts at column 2 (indices 2, 3, 6).
    EXPECT_NEAR(rec.drawn[12].x, c.x2, 1e-5f) << c.name;
    // Texture coordinates of vertex 1 (row 0, column 1): (0.25, 0), turned (1, 0.25).
    Vec2 want = c.form == 2 ? Vec2(su, 0.25f * sv) : Vec2(0.25f * su, 0);
    ExpectPointsNear({rec.texCoords[1]}, {want}, c.name);
  }
}

TEST(ImageDrawForms, FrameUValuesRunAroundOnce) {
  Image image;
  MakePicture(image, 64, 32);  // aspect 2
  const Rect rect({0, 0}, {2, 1});
  // k = 1 / (2 x 0.1) = 5: Lx = 10, Ly = 5, e = 0.5.
  {
    RecordingVtxInd rec;
    image.drawFrame(rect, 0.1f, 1, 0, true);
    ASSERT_EQ(rec.batches.size(), 1u);
    EXPECT_EQ(rec.batches[0].rfind("strip 10", 0), 0u);
    const Flt u[10] = {0, 0, 10, 10, 15, 15, 25, 25, 30, 30};
    for (Int i = 0; i < 10; i++) {
      EXPECT_NEAR(rec.texCoords[i].x, u[i], 1e-4f) << i;
      EXPECT_EQ(rec.texCoords[i].y, i & 1 ? 1 : 0) << i;
    }
    ExpectPointsNear({rec.drawn[8], rec.drawn[9]}, {Vec2(0, 1), Vec2(0.1f, 0.9f)}, "closing corner");
  }
  {
    RecordingVtxInd rec;
    image.drawFrame(RED, BLUE, rect, 0.1f, 2, 0.5f, false);
    ASSERT_EQ(rec.batches.size(), 1u);
    EXPECT_EQ(rec.batches[0].rfind("tris 24", 0), 0u);
    // The frame list starts 0, 1, 4 (top side): u 0, Lx, e scaled by 2 and moved by 0.5; its
    // last triangle 3, 7, 9 ends on vertex 9 (Ly - Lx + e).
    ExpectPointsNear({rec.texCoords[0], rec.texCoords[1], rec.texCoords[2]}, {Vec2(0.5f, 0), Vec2(20.5f, 0), Vec2(1.5f, 1)}, "top");
    ExpectPointsNear({rec.texCoords[23]}, {Vec2((5 - 10 + 0.5f) * 2 + 0.5f, 1)}, "bottom");
  }
}

TEST(ImageDrawForms, CubeFacesAndBillboards) {
  Image cube;
  ASSERT_TRUE(cube.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  RecordingVtxInd rec;
  cube.drawCubeFace(WHITE, BLUE, Rect({0, 0}, {1, 1}), 6);
  cube.drawCubeFace(WHITE, BLUE, Rect({0, 0}, {1, 1}), -1);
  EXPECT_TRUE(rec.batches.empty());
  cube.drawCubeFace(WHITE, BLUE, Rect({0, 0}, {1, 1}), 1);
  ASSERT_EQ(rec.batches.size(), 1u);
  // Face 1 (-X): the directions' x and y in the texture slot, z in the size slot.
  ExpectPointsNear(rec.texCoords, {Vec2(-1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(-1, -1)}, "-X");
  EXPECT_EQ(ShaderImages.get(Str8("Rfl"))->image, &cube);
  ShaderImages.get(Str8("Rfl"))->image = nullptr;

  Image picture;
  MakePicture(picture, 300, 200, 512, 256);
  TestParam pix(MainShader.pixSize, "PixSize");
  Byte alpha = D.alphaMode;
  picture.drawBillboard(RED, 2, 0.5f, Vec(1, 2, 3), ALPHA_ADD);
  EXPECT_EQ(D.alphaMode, ALPHA_ADD);
  D.alpha(alpha);
  EXPECT_FLOAT_EQ(pix.value().x, 0.5859375f);
  EXPECT_FLOAT_EQ(pix.value().y, 0.78125f);
  ASSERT_EQ(rec.batches.size(), 2u);
  EXPECT_EQ(rec.batches[1].rfind("strip 4", 0), 0u);
  ASSERT_EQ(rec.drawn3D.size(), 4u);
  for (const Vec &p : rec.drawn3D) EXPECT_TRUE(p.x == 1 && p.y == 2 && p.z == 3);
  // Corner bytes (0, 0), (255, 0), (0, 255), (255, 255), read normalised.
  ExpectPointsNear({rec.texCoords.end() - 4, rec.texCoords.end()}, {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}, "corners");
}

TEST(ImageDrawForms, ShadowsNeedTheGuisPicture) {
  Image shadow;
  MakePicture(shadow, 32, 32);
  RecordingVtxInd rec;
  DrawShadow(200, Rect({0, 0}, {1, 1}), 0.1f);
  EXPECT_TRUE(rec.batches.empty());
  GuiShadowImage = &shadow;
  DrawShadow(200, Rect({0, 0}, {1, 1}), 0.1f);
  DrawShadowFrame(200, Rect({0, 0}, {1, 1}), 0.1f);
  GuiShadowImage = nullptr;
  ASSERT_EQ(rec.batches.size(), 2u);
  EXPECT_EQ(rec.batches[0].rfind("tris 54", 0), 0u);
  EXPECT_EQ(rec.batches[1].rfind("tris 48", 0), 0u);
  // Grown by the size: the top-left corner at (-0.1, 1.1), the border 0.1 wide.
  ExpectPointsNear({rec.drawn[0], rec.drawn[1]}, {Vec2(-0.1f, 1.1f), Vec2(0, 1.1f)}, "grown");
}
