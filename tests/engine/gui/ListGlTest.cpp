// List pixels on llvmpipe (160 x 160 target, screen units are clip coordinates, a header and
// rows 20 pixels high): the cursor row filled with the skin's cursor colour, or only outlined
// with a multiple selection, whose rows take the selection colour; the rows start below the
// header; each tile's picture drawn with its row's blend mode; the column resize pointer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/file/FileTestSupport.h"
#include "graphics/Display.h"
#include "graphics/RenderStates.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/List.h"
#include "image/Image.h"
#include "image/ImagePtr.h"
#include "input/Mouse.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int ListTarget = 160;
constexpr Color ListBlue(0, 0, 255, 255), ListRed(255, 0, 0, 255), ListGreen(0, 255, 0, 255);

struct GlRow {
  Str name;
};

struct GlTile {
  Image *picture;
  Int blend;
};

// A picture of w x h texels of one colour, as a texture.
void FillPicture(Image &image, Int w, Int h, const Color &c, Int mode) {
  ASSERT_TRUE(image.createTry(w, h, 1, IMAGE_R8G8B8A8, mode, 1));
  ASSERT_TRUE(image.lock(LOCK_WRITE));
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, c);
  image.unlock();
}

class ListGl : public XNTest::RendererGlDisplay {
 protected:
  ListGl() : RendererGlDisplay(ListTarget, ListTarget) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    skin_.list.selection_color = ListRed;
    skin_.list.cursor_color = ListGreen;
    skin_.list.highlight_color = Color(0, 0, 0, 0);
    rows_.setNum(6);
    const ListColumn columns[] = {ListColumn(&GlRow::name, 1.0f, u"name")};
    list_.create().setColumns(columns, 1).setData(rows_);
    list_.skinSet(&skin_);
    list_.cur_mode = LCM_MOUSE;  // the cursor shows without the keyboard focus
    list_.elmHeightSet(0.25f).columnHeightSet(0.25f);
    list_.pos(Vec2(-1, 1));
  }
  void TearDown() override {
    list_.del();
    RendererGlDisplay::TearDown();
  }
  std::vector<Color> drawn() {
    GuiPC gpc;
    gpc.visible = gpc.enabled = true;
    gpc.clip = gpc.client_rect = Rect(Vec2(-1, -1), Vec2(1, 1));
    D.clearCol(ListBlue);
    list_.draw(gpc);
    return mainPixels();
  }
  static Color at(const std::vector<Color> &pixels, Int x, Int y) { return pixels[size_t(y * ListTarget + x)]; }
  // Pixels of that colour in the row's band (rows start at pixel 20, below the header).
  static Int countInRow(const std::vector<Color> &pixels, Int row, const Color &c) {
    Int n = 0;
    for (Int y = 20 + row * 20; y < 40 + row * 20; y++)
      for (Int x = 0; x < ListTarget; x++) n += at(pixels, x, y) == c;
    return n;
  }

  GuiSkin skin_;
  Mems<GlRow> rows_;
  List<GlRow> list_;
};
}  // namespace

TEST_F(ListGl, CursorRowInTheCursorColourBelowTheHeader) {
  list_.cur = 2;
  const std::vector<Color> p = drawn();
  EXPECT_EQ(at(p, 80, 70), ListGreen);  // row 2: pixels 60 to 79
  EXPECT_EQ(at(p, 80, 50), ListBlue);
  EXPECT_EQ(at(p, 80, 10), ListBlue) << "the header band";
  EXPECT_EQ(countInRow(p, 2, ListGreen), 20 * ListTarget);
}

TEST_F(ListGl, SelectedRowsInTheSelectionColourAndTheCursorOutlined) {
  list_.flags |= LIST_MULTI_SEL;
  list_.select(0, LSM_INCLUDE).select(4, LSM_INCLUDE);
  list_.cur = 2;
  const std::vector<Color> p = drawn();
  EXPECT_EQ(countInRow(p, 0, ListRed), 20 * ListTarget);
  EXPECT_EQ(countInRow(p, 4, ListRed), 20 * ListTarget);
  EXPECT_EQ(countInRow(p, 1, ListRed) + countInRow(p, 3, ListRed), 0);
  EXPECT_EQ(at(p, 80, 10), ListBlue) << "the header band";
  EXPECT_EQ(at(p, 80, 70), ListBlue) << "only the cursor's outline";
  const Int outline = countInRow(p, 2, ListGreen);
  EXPECT_GT(outline, 0);
  EXPECT_LT(outline, 4 * ListTarget);
}

// Tiles a little over 0.6 wide (48 pixels), one to a line under the header: a half-transparent red picture
// blends over the background in a row asking for ALPHA_BLEND and replaces it in one asking for
// ALPHA_NONE; the display's mode is back afterwards.
TEST_F(ListGl, TilePicturesTakeTheirRowsBlendMode) {
  Image picture;
  FillPicture(picture, 4, 4, Color(255, 0, 0, 128), IMAGE_MODE_TEXTURE);
  Mems<GlTile> tiles;
  tiles.setNum(2);
  tiles[0] = {&picture, ALPHA_BLEND}, tiles[1] = {&picture, ALPHA_NONE};
  const ListColumn columns[] = {ListColumn(DATA_IMAGE_PTR, MemberOffset(&GlTile::picture), Int(sizeof(Image *)), 1.0f, u"picture")};
  List<GlTile> list;
  list.create().setColumns(columns, 1).setData(tiles);
  list.skinSet(&skin_);
  list.image_alpha_offset = MemberOffset(&GlTile::blend);
  list.image_size = Vec2(0.6f, 0.6f);
  list.columnHeightSet(0.25f).drawModeSet(LDM_IMAGES);
  list.pos(Vec2(-1, 1));
  const Byte mode = D.alpha(ALPHA_ADD);
  GuiPC gpc;
  gpc.visible = gpc.enabled = true;
  gpc.clip = gpc.client_rect = Rect(Vec2(-1, -1), Vec2(1, 1));
  D.clearCol(ListBlue);
  list.draw(gpc);
  EXPECT_EQ(D.alpha(mode), ALPHA_ADD) << "the mode before the list";
  const std::vector<Color> p = mainPixels();
  const Color blended = at(p, 20, 40), replaced = at(p, 20, 90);
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_NEAR(blended.b, 127, 2);
  EXPECT_EQ(replaced.r, 255);
  EXPECT_EQ(replaced.b, 0);
  EXPECT_EQ(at(p, 60, 40), ListBlue) << "right of the first tile";
  list.del();
}

// While a header edge is grabbed the GUI's column resize picture is drawn at its pixel size (8 x
// 8) centred on the pointer; with no edge grabbed it is not.
TEST_F(ListGl, ResizePointerOverTheGrabbedEdge) {
  XNTest::TempFolder folder;
  {
    Image image;
    FillPicture(image, 8, 8, ListGreen, IMAGE_MODE_TEXTURE);
    ASSERT_TRUE(image.save(XNTest::Name(folder / "resize.gfx")));
  }
  const ImagePtr before = GUI.image_resize_column;
  const Vec2 pointer = Ms.pos;
  GUI.image_resize_column = ImagePtr(XNTest::Name(folder / "resize.gfx"));
  ASSERT_NE(GUI.image_resize_column.get(), nullptr);
  Ms.pos = Vec2(0, 0);
  const auto green = [&] {
    Int n = 0;
    for (const Color &c : drawn()) n += c == ListGreen;
    return n;
  };
  const Int without = green();
  list_.columns[0].resize_edge = 1;
  const std::vector<Color> p = drawn();
  const Int with = green();
  Ms.pos = pointer;
  GUI.image_resize_column = before;
  ImageCache.delayRemoveNow();
  EXPECT_EQ(without, 0);
  EXPECT_EQ(with, 64);
  EXPECT_EQ(at(p, 80, 80), ListGreen);
  EXPECT_EQ(at(p, 76, 76), ListGreen);
  EXPECT_EQ(at(p, 75, 80), ListBlue);
}

