/*
 * Checks the corners and texture coordinates that picture drawing emits, without looking at
 * pixels. A test builds an image or an atlas, creates a RecordingVtxInd before drawing, calls a
 * draw method and compares what was recorded with points worked out by hand. The recorder adds to
 * its lists, so a test that draws twice with one recorder clears the positions in between. Order
 * matters: the same four corners in another order mean a turned picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Rect.h"
#include "graphics/ShaderImage.h"
#include "image/Image.h"
#include "image/ImageAtlas.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
// A 300 x 200 picture held in a 512 x 256 memory image.
void MakePartialPicture(Image &image) {
  // ASSERT_TRUE returns from this helper alone, so after a failure the calling test still runs on.
  ASSERT_TRUE(image.createTry(512, 256, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  image.setPartialSize(300, 200, 1);
}

void ExpectPoints(const std::vector<Vec2> &got, const std::vector<Vec2> &want, const char *name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << name << " " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << name << " " << i;
  }
}
}  // namespace

TEST(ImageDraw, QuadsPartsAndTurns) {
  Image image;
  MakePartialPicture(image);
  // The used share of the memory image: 300 / 512 = 0.5859375 across and 200 / 256 = 0.78125 down.
  // Texture coordinates must end there, not at 1.
  const Flt su = 0.5859375f, sv = 0.78125f;
  const Rect r(Vec2(-1, -0.5f), Vec2(1, 0.5f)), part(Vec2(0.5f, 0), Vec2(1, 0.5f));
  // Corners run top-left, top-right, bottom-left, bottom-right, with y upwards. In turned the
  // picture's top-left lands on the bottom-left corner, a quarter turn counter-clockwise, while
  // the texture coordinates keep their order.
  const std::vector<Vec2> strip{Vec2(-1, 0.5f), Vec2(1, 0.5f), Vec2(-1, -0.5f), Vec2(1, -0.5f)};
  const std::vector<Vec2> turned{Vec2(-1, -0.5f), Vec2(-1, 0.5f), Vec2(1, -0.5f), Vec2(1, 0.5f)};
  struct Case {
    const char *name;
    void (*draw)(const Image &, const Rect &, const Rect &);
    std::vector<Vec2> pos, tex;
    const char *batch;
  };
  const Case cases[] = {
      {"draw", [](const Image &i, const Rect &s, const Rect &) { i.draw(s); }, strip,
       {Vec2(0, 0), Vec2(su, 0), Vec2(0, sv), Vec2(su, sv)}, "strip 4"},
      {"drawColor2", [](const Image &i, const Rect &s, const Rect &) { i.drawColor2(RED, BLUE, s); }, strip,
       {Vec2(0, 0), Vec2(su, 0), Vec2(0, sv), Vec2(su, sv)}, "strip 4 255,0,0,255"},
      {"drawPart", [](const Image &i, const Rect &s, const Rect &t) { i.drawPart(s, t); }, strip,
       {Vec2(0.5f * su, 0), Vec2(su, 0), Vec2(0.5f * su, 0.5f * sv), Vec2(su, 0.5f * sv)}, "strip 4"},
      {"drawPartVertical", [](const Image &i, const Rect &s, const Rect &t) { i.drawPartVertical(s, t); }, turned,
       {Vec2(0.5f * su, 0), Vec2(su, 0), Vec2(0.5f * su, 0.5f * sv), Vec2(su, 0.5f * sv)}, "strip 4"},
      {"drawVertical", [](const Image &i, const Rect &s, const Rect &) { i.drawVertical(s); }, turned,
       {Vec2(0, 0), Vec2(su, 0), Vec2(0, sv), Vec2(su, sv)}, "strip 4"},
  };
  for (const Case &k : cases) {
    RecordingVtxInd rec;
    k.draw(image, r, part);
    ASSERT_EQ(rec.batches.size(), 1u) << k.name;
    // rfind from position 0 is a prefix test: "strip 4" accepts whatever follows, while the
    // drawColor2 case also pins the first colour to red.
    EXPECT_EQ(rec.batches[0].rfind(k.batch, 0), 0u) << k.name << ": " << rec.batches[0];
    ExpectPoints(rec.drawn, k.pos, k.name);
    ExpectPoints(rec.texCoords, k.tex, k.name);
  }
}

TEST(ImageDraw, RotateAboutThePivot) {
  Image image;
  MakePartialPicture(image);
  RecordingVtxInd rec;
  // A quarter turn about the centre: the top-left corner goes to the bottom-left.
  image.drawRotate(Vec2(1, 1), Vec2(2, 1), Flt(M_PI / 2), nullptr);
  // The top-left corner is (-1, 0.5) from the centre; turned it is (-0.5, -1), which added to (1,
  // 1) gives (0.5, 0).
  ExpectPoints(rec.drawn, {Vec2(0.5f, 0), Vec2(0.5f, 2), Vec2(1.5f, 0), Vec2(1.5f, 2)}, "centre pivot");
  rec.drawn.clear();
  const Vec2 corner(0, 0);  // the top-left corner lands on pos, unturned
  image.drawRotate(Vec2(1, 1), Vec2(2, 1), 0, &corner);
  ExpectPoints(rec.drawn, {Vec2(1, 1), Vec2(3, 1), Vec2(1, 0), Vec2(3, 0)}, "corner pivot");
}

TEST(ImageDraw, AtlasPartsByOffsetAndTurn) {
  ImageAtlas atlas;
  atlas.images.setNum(1);
  ASSERT_TRUE(atlas.images[0].createTry(64, 64, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  atlas.parts.setNum(3);
  // A 10 x 6 trimmed part at (2, 1) of a 16 x 8 picture: offset (2 - 8, 4 - 1).
  atlas.parts[0].image_index = 0;
  atlas.parts[0].uv = Rect(Vec2(0, 0), Vec2(0.25f, 0.125f));
  atlas.parts[0].offset = Vec2(-6, 3);
  atlas.parts[0].trimmed_size = VecI2(10, 6);
  atlas.parts[1] = atlas.parts[0];
  atlas.parts[1].rotated = true;
  // parts[2] has no picture (image index 255).
  RecordingVtxInd rec;
  atlas.draw(0, Vec2(1, 1), 0.5f);
  // Left is 1 + 0.5 * -6 = -2 and top is 1 + 0.5 * 3 = 2.5; the 10 x 6 size scales to 5 x 3,
  // giving right 3 and bottom -0.5.
  ExpectPoints(rec.drawn, {Vec2(-2, 2.5f), Vec2(3, 2.5f), Vec2(-2, -0.5f), Vec2(3, -0.5f)}, "plain");
  ExpectPoints(rec.texCoords, {Vec2(0, 0), Vec2(0.25f, 0), Vec2(0, 0.125f), Vec2(0.25f, 0.125f)}, "plain");
  rec.drawn.clear();
  atlas.draw(1, Vec2(1, 1), 0.5f);
  // The rotated part fills the same rectangle; the corner order alone changes.
  ExpectPoints(rec.drawn, {Vec2(-2, -0.5f), Vec2(-2, 2.5f), Vec2(3, -0.5f), Vec2(3, 2.5f)}, "rotated");
  const size_t batches = rec.batches.size();
  // Index 2 has no picture, 3 is past the three parts and -1 is below them; none may add a batch.
  for (Int bad : {2, 3, -1}) atlas.draw(bad, Vec2(0, 0), 1);
  EXPECT_EQ(rec.batches.size(), batches);
  // Drawing leaves the picture bound; it dies with the atlas here.
  for (CChar8 *name : {"Col", "ColMS"})
    if (ShaderImage *image = ShaderImages.find(Str8(name))) image->image = nullptr;
}
