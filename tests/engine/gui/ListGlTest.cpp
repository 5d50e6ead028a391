// List pixels on llvmpipe (160 x 160 target, screen units are clip coordinates, a header and
// rows 20 pixels high): the cursor row filled with the skin's cursor colour, or only outlined
// with a multiple selection, whose rows take the selection colour; the rows start below the
// header.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Display.h"
#include "gui/GuiSkin.h"
#include "gui/List.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int ListTarget = 160;
constexpr Color ListBlue(0, 0, 255, 255), ListRed(255, 0, 0, 255), ListGreen(0, 255, 0, 255);

struct GlRow {
  Str name;
};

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
