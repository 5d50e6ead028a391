// Panel drawing on the memory device's recorded vertices: which draws a panel makes, in which
// order, with which colours and rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Rect.h"
#include "gui/GuiShadow.h"
#include "gui/Panel.h"
#include "image/Image.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
void MakeSmallPicture(Image &image, Int w, Int h) { ASSERT_TRUE(image.createTry(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)); }

// The GUI's shadow picture for the life of the object.
struct ShadowPicture {
  Image image;
  ShadowPicture() {
    MakeSmallPicture(image, 8, 8);
    GuiShadowImage = &image;
  }
  ~ShadowPicture() { GuiShadowImage = nullptr; }
};
}  // namespace

TEST(PanelDraw, DefaultPanelDrawsShadowBodyAndOutline) {
  RecordingVtxInd rec;
  ShadowPicture shadow;
  const Panel p;
  p.draw(Rect(Vec2(0, 0), Vec2(1, 1)));
  const std::vector<std::string> &batches = rec.batches;
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].rfind("tris 48 0,0,0,170", 0), 0u) << batches[0];  // the shadow's eight border cells
  EXPECT_EQ(batches[1].find("255,255,255,255"), batches[1].size() - 15) << batches[1];  // the white body
  EXPECT_EQ(batches[2].find("255,255,255,255"), batches[2].size() - 15) << batches[2];  // the white outline
  EXPECT_NE(batches[1].substr(0, 4), batches[2].substr(0, 4));
}

TEST(PanelDraw, ColouredDrawMultipliesEveryColourAndTheShadow) {
  RecordingVtxInd rec;
  ShadowPicture shadow;
  Panel p;
  p.shadow_opacity = 255;
  p.center_color = Color(200, 100, 50, 255);
  p.border_size = 0.1f;
  p.draw(Color(255, 255, 255, 128), Rect(Vec2(0, 0), Vec2(1, 1)));
  ASSERT_EQ(rec.batches.size(), 3u);
  EXPECT_EQ(rec.batches[0].rfind("tris 48 0,0,0,128", 0), 0u) << rec.batches[0];
  EXPECT_NE(rec.batches[1].find("200,100,50,128"), std::string::npos) << rec.batches[1];
  EXPECT_NE(rec.batches[2].find("255,255,255,128"), std::string::npos) << rec.batches[2];
  // A shifted shadow draws all nine cells, moved right and down.
  rec.batches.clear(), rec.drawn.clear();
  p.shadow_shifted = true, p.shadow_offset = 0.25f;
  p.center_color.a = 0, p.border_color.a = 0;
  p.draw(Rect(Vec2(0, 0), Vec2(1, 1)));
  ASSERT_EQ(rec.batches.size(), 1u);
  EXPECT_EQ(rec.batches[0].rfind("tris 54 0,0,0,255", 0), 0u) << rec.batches[0];
  ASSERT_FALSE(rec.drawn.empty());
  Rect drawn(rec.drawn[0], rec.drawn[0]);
  for (const Vec2 &v : rec.drawn) drawn.include(v);
  EXPECT_NEAR(drawn.min.x, 0.25f - 0.035f, 1e-5f);
  EXPECT_NEAR(drawn.max.y, 0.75f + 0.035f, 1e-5f);
}

TEST(PanelDraw, SideImagesInOrderWithTheSideColour) {
  RecordingVtxInd rec;
  Image top, side;
  MakeSmallPicture(top, 4, 2);
  MakeSmallPicture(side, 2, 2);
  Panel p;
  p.shadow_opacity = 0, p.center_color.a = 0, p.border_color.a = 0;
  p.side_color = Color(1, 2, 3, 4);
  p.top_image = &top, p.bottom_image = &top, p.left_right_image = &side;
  p.draw(Rect(Vec2(0, 0), Vec2(4, 2)));
  ASSERT_EQ(rec.batches.size(), 4u);
  for (const std::string &b : rec.batches) EXPECT_EQ(b, "strip 4 1,2,3,4");
  // The bottom image upside down: its first vertex (the picture's top-left) at the bottom edge.
  ASSERT_EQ(rec.drawn.size(), 16u);
  EXPECT_FLOAT_EQ(rec.drawn[4].y, -0.05f);
  EXPECT_FLOAT_EQ(rec.drawn[6].y, 0.05f);
  // Without the side colour's alpha nothing is drawn.
  rec.batches.clear();
  p.side_color.a = 0;
  p.draw(Rect(Vec2(0, 0), Vec2(4, 2)));
  EXPECT_TRUE(rec.batches.empty());
}
