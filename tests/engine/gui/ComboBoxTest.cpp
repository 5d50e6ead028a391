// The ComboBox: selection by index and by text with its change calls, the constant text, the
// menu's width column, stepping by keys over disabled and sub-menu rows, closing by a click
// elsewhere (both programs' keys), and its file forms.
#include "gui/ComboBox.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/Gui.h"
#include "gui/GuiWidget.h"
#include "support/GuiFrames.h"
#include "support/WidgetFiles.h"

using namespace XN;

namespace {
int ComboCalls = 0;
void CountCombo(Ptr) { ComboCalls++; }
CChar8 *ComboColours[] = {"Red", "Green", "Blue"};

std::string Narrow(const Str &s) {
  std::string out;
  for (Int i = 0; i < s.length(); i++) out += char(s[i]);
  return out;
}

class ComboBoxCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ComboCalls = 0;
    box.create().funcSet(CountCombo, nullptr, true);
    box.setData(ComboColours, 3);
  }
  ComboBox box;
};
}  // namespace

TEST_F(ComboBoxCalls, CreatedAsAToggleWithItsMenu) {
  EXPECT_EQ(box.type, GO_COMBOBOX);
  EXPECT_EQ(box.mode, BUTTON_TOGGLE);
  EXPECT_EQ(box.skin_kind, 1);
  EXPECT_EQ(box.text_align, 1);
  EXPECT_EQ(box.menu.owner, &box);
  EXPECT_EQ(box.menu.list.visible_elms, 3);
  EXPECT_EQ(box.sel, -1);
  EXPECT_EQ(Narrow(box.text), "");
}

// Each step of a selection by index or text: the resulting sel, text and call count.
TEST_F(ComboBoxCalls, SelectionByIndexAndText) {
  struct Step {
    int index;  // -9: by text
    const char *text;
    bool keep_unknown;
    int sel;
    const char *shown;
    int calls;
  };
  const Step steps[] = {
      {1, nullptr, false, 1, "Green", 1},  {1, nullptr, false, 1, "Green", 1},  // same: no call
      {5, nullptr, false, -1, "", 2},      {5, nullptr, false, -1, "", 2},      // out of range once
      {-9, "blue", false, 2, "Blue", 3},   {-9, "Teal", true, -1, "Teal", 4},   // unknown kept
      {-9, "Teal", true, -1, "Teal", 4},   {-9, "Cyan", false, -1, "", 5},      // unknown dropped
      {-7, nullptr, false, -1, "", 5},
  };
  for (const Step &s : steps) {
    if (s.index == -9) {
      Str wanted;
      for (const char *c = s.text; *c; c++) wanted += Char(*c);
      box.set(wanted, s.keep_unknown);
    } else {
      box.set(s.index);
    }
    SCOPED_TRACE(s.text ? s.text : std::to_string(s.index));
    EXPECT_EQ(box.sel, s.sel);
    EXPECT_EQ(Narrow(box.text), s.shown);
    EXPECT_EQ(ComboCalls, s.calls);
  }
  box.set(0, true);
  EXPECT_EQ(ComboCalls, 5) << "quiet";
  EXPECT_EQ(Narrow(box.text), "Red");
}

// The constant text stays whatever is selected; rows set later drop a selection outside them.
TEST_F(ComboBoxCalls, ConstantTextAndRowsSetLater) {
  box.flags |= COMBOBOX_CONST_TEXT;
  box.text = u"Colour";
  box.set(2);
  box.set(Str(u"Green"), true);
  EXPECT_EQ(box.sel, 1);
  EXPECT_EQ(Narrow(box.text), "Colour");
  box.flags = 0;
  box.setData(ComboColours, 1);
  EXPECT_EQ(box.sel, -1);
  EXPECT_EQ(ComboCalls, 2) << "dropped quietly";
}

// A column of width -2 in the box's menu is as wide as the box.
TEST_F(ComboBoxCalls, FillColumnTakesTheBoxWidth) {
  const ListColumn column(DATA_CHAR8_PTR, 0, Int(sizeof(CChar8 *)), -2, Str());
  box.menu.setColumns(&column, 1, true);
  box.menu.list.setData(ComboColours, 3, Int(sizeof(CChar8 *)));
  box.rectSet(Rect(Vec2(0, -0.05f), Vec2(0.37f, 0)));
  EXPECT_FLOAT_EQ(box.menu.list.columnWidth(0), 0.37f);
}

// The written form keeps flags, sel and menu_align; the older GuiObj-first form (version 1)
// loads; an unknown version leaves the box deleted.
TEST(ComboBoxFile, Forms) {
  ComboBox saved, loaded;
  saved.create();
  saved.flags = COMBOBOX_CONST_TEXT;
  saved.sel = 2;
  saved.menu_align = -1;
  saved.text = u"Blue";
  XNTest::CheckSavedForm(saved, loaded, 7);  // a Button version after the written one
  EXPECT_EQ(loaded.type, GO_COMBOBOX);
  EXPECT_EQ(loaded.flags, COMBOBOX_CONST_TEXT);
  EXPECT_EQ(loaded.sel, 2);
  EXPECT_EQ(loaded.menu_align, -1);
  EXPECT_EQ(loaded.skin_kind, 1);
  EXPECT_EQ(loaded.menu.list.visible_elms, 0) << "the program fills the menu";
  EXPECT_EQ(loaded.menu.owner, &loaded);

  Button inner;
  inner.create(Str(u"Old"));
  inner.mode = BUTTON_TOGGLE;
  const XNTest::Bytes button = XNTest::Written([&](File &f) { return inner.save(f, Str()); });
  auto older = [&](UInt version, Int sel) {
    XNTest::ByteWriter w;
    w.varuint(0).byte(0).byte(0).flts({0, -0.05f, 0.3f, 0});  // GuiObj block version 0, shown
    w.varuint(version).byte(1).byte(COMBOBOX_MOUSE_WHEEL | COMBOBOX_CONST_TEXT).i32(sel).bytes(button);
    return w.b;
  };
  ComboBox old;
  ASSERT_TRUE(XNTest::LoadWidget(old, older(1, 1)));
  EXPECT_EQ(old.type, GO_COMBOBOX);
  EXPECT_TRUE(old.focusable);
  EXPECT_EQ(old.flags, COMBOBOX_MOUSE_WHEEL | COMBOBOX_CONST_TEXT);
  EXPECT_EQ(old.sel, 1);
  EXPECT_EQ(Narrow(old.text), "Old");
  ASSERT_TRUE(XNTest::LoadWidget(old, older(1, -40)));
  EXPECT_EQ(old.sel, -1) << "a stale selection";
  for (bool current : {false, true}) {
    XNTest::ByteWriter unknown;
    if (current) unknown.bytes(button).varuint(1).byte(0).i32(0).flt(1);
    else unknown.b = older(2, 1);
    ASSERT_TRUE(XNTest::LoadWidget(old, older(1, 1)));
    EXPECT_FALSE(XNTest::LoadWidget(old, unknown.b));
    EXPECT_EQ(old.type, GO_NONE);
    EXPECT_EQ(old.menu.type, GO_NONE);
  }
}

namespace {
class ComboBoxVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    ComboCalls = 0;
    box.create().funcSet(CountCombo, nullptr, true);
    box.rectSet(Rect(Vec2(-0.4f, 0.2f), Vec2(0, 0.26f)));
    *GUI.desktop += box;
  }
  void TearDown() override {
    box.del();
    GuiFrames::TearDown();
  }
  void keyTap(SDL_Scancode k) {
    tap(k);
    frame();
  }
  ComboBox box;
};
}  // namespace

// Three texts with the second selected: Down takes the third, Down again stays there.
TEST_F(ComboBoxVariants, DownStepsAndStopsAtTheEnd) {
  box.setData(ComboColours, 3);
  box.set(1, true);
  EXPECT_EQ(Narrow(box.text), "Green");
  box.focusableSet(true);
  box.activate();
  ASSERT_EQ(GUI.kb, &box);
  keyTap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(box.sel, 2);
  EXPECT_EQ(Narrow(box.text), "Blue");
  keyTap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(box.sel, 2);
  EXPECT_EQ(ComboCalls, 1);
  keyTap(SDL_SCANCODE_UP);
  EXPECT_EQ(box.sel, 1);
}

// Stepping over a menu of elements skips disabled rows and rows with a sub-menu.
TEST_F(ComboBoxVariants, SteppingSkipsDisabledAndSubMenuRows) {
  Node<MenuElm> tree;
  tree.New().create(u"A");
  tree.New().create(u"B").disabled = true;
  Node<MenuElm> &c = tree.New();
  c.create(u"C");
  c.New().create(u"C1");
  tree.New().create(u"D");
  box.menu.create(tree);
  box.set(0, true);
  box.focusableSet(true);
  box.activate();
  keyTap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(box.sel, 3);
  keyTap(SDL_SCANCODE_UP);
  EXPECT_EQ(box.sel, 0);
}

// A click opens the menu under the box; a click elsewhere closes it and turns the button off
// without a change call; choosing a row by a click selects it.
TEST_F(ComboBoxVariants, ClicksOpenChooseAndClose) {
  box.setData(ComboColours, 3);
  const Vec2 on_box(-0.2f, 0.23f), elsewhere(0.6f, -0.6f);
  auto click_at = [&](const Vec2 &p) {
    moveTo(p);
    frame();
    press(SDL_BUTTON_LEFT, true, p);
    frame();
    press(SDL_BUTTON_LEFT, false, p);
    frames(2);
  };
  click_at(on_box);
  ASSERT_TRUE(box.on);
  ASSERT_TRUE(box.menu.visible);
  EXPECT_EQ(GUI.menu, &box.menu);
  EXPECT_LE(box.menu.rect.max.y, box.rect.min.y + WidgetEps) << "below the box";
  click_at(elsewhere);
  EXPECT_FALSE(box.on);
  EXPECT_FALSE(box.menu.visible);
  EXPECT_EQ(ComboCalls, 0);

  click_at(on_box);
  ASSERT_TRUE(box.menu.visible);
  const Menu &m = box.menu;
  click_at(Vec2(m.client_rect.min.x + 0.02f, m.client_rect.max.y + m.list.rowLocalPos(2).y - m.list.elm_height / 2));
  EXPECT_EQ(box.sel, 2);
  EXPECT_EQ(Narrow(box.text), "Blue");
  EXPECT_EQ(ComboCalls, 1);
  EXPECT_FALSE(box.on);
  EXPECT_FALSE(box.menu.visible);
}
