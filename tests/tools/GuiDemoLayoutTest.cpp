// The GUI demo's layout file: the build's "Gui/Demo.gobj" (written by the data tool, whose steps
// DataStepsTest runs in-process) equals the committed copy beside this test, so a change of the
// file's or a widget's saved form shows here; the copy loads to the demo's tree (the windows
// "Buttons", "Main", "Values", "Scroll", "Windows", "Files", "Dialog", "Front" and "Objects")
// with the fields the layout gave, and saves back to the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "DefaultSkin.h"
#include "GuiDemoLayout.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "support/BuiltData.h"
#include "support/ByteWriter.h"
#include "support/StrText.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
const std::string DemoLayoutCopy = std::string(XNTest::TestSources) + "/tools/GuiDemo.gobj";
}  // namespace

TEST(GuiDemoLayout, BuildsFileEqualsTheCommittedCopy) {
  const XNTest::Bytes copy = XNTest::ReadBytes(DemoLayoutCopy);
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(XNTest::ReadBytes(std::string(XNTest::DataDir) + "/Gui/Demo.gobj"), copy)
      << "the layout or a saved form changed: if meant, copy the build's Data/Gui/Demo.gobj to tests/tools/GuiDemo.gobj";
}

// Under the engine skin, which the layout was built with (regions lay out their bars by it).
TEST(GuiDemoLayout, CopyLoadsTheDemosTree) {
  XNTest::MemoryDeviceScope images;
  const XNTest::BuiltData data;
  const GuiSkinPtr before = GUI.skin;
  GUI.skin = GuiSkinPtr(DefaultSkinName);
  struct SkinBack {
    const GuiSkinPtr &skin;
    ~SkinBack() { GUI.skin = skin; }
  } back{before};
  GuiObjs layout;
  ASSERT_TRUE(layout.load(XNTest::Name(DemoLayoutCopy)));
  EXPECT_EQ(layout.objs.elms(), 94);
  GuiObj &buttons = layout.get(u"Buttons", GO_WINDOW);
  EXPECT_EQ(buttons.parent, nullptr);
  EXPECT_EQ(layout.get(u"Heading", GO_TEXT).parent, &buttons);
  EXPECT_GT(static_cast<Text &>(layout.get(u"Heading", GO_TEXT)).codes.elms(), 0);  // colour and shadow codes
  const struct {
    const char16_t *name;
    BUTTON_MODE mode;
  } modes[] = {{u"Click", BUTTON_CLICK}, {u"Hold", BUTTON_HOLD}, {u"Toggle", BUTTON_TOGGLE}, {u"Press", BUTTON_PRESS}};
  for (const auto &m : modes) {
    const Button &b = static_cast<Button &>(layout.get(m.name, GO_BUTTON));
    EXPECT_EQ(b.parent, &buttons);
    EXPECT_EQ(b.mode, m.mode);
    EXPECT_EQ(XNTest::Chars(b.text), m.name);
  }
  // "Main": the bar docked at the top of its client area, the combo box and the swatch below it,
  // then the tabs, each page's objects linked into its Tab.
  const Window &main = static_cast<Window &>(layout.get(u"Main", GO_WINDOW));
  const MenuBar &menu_bar = static_cast<MenuBar &>(layout.get(u"Bar", GO_MENU_BAR));
  EXPECT_EQ(menu_bar.parent, &main);
  EXPECT_EQ(menu_bar.rect.max.y, 0) << "docked at the client area's top";
  EXPECT_EQ(menu_bar.rect.max.x, main.clientSize().x);
  const ComboBox &colour = static_cast<ComboBox &>(layout.get(u"Colour", GO_COMBOBOX));
  EXPECT_EQ(colour.parent, &main);
  EXPECT_LT(colour.rect.max.y, menu_bar.rect.min.y);
  EXPECT_EQ(layout.get(u"Swatch", GO_CUSTOM).parent, &main);
  const Tabs &pages = static_cast<Tabs &>(layout.get(u"Pages", GO_TABS));
  EXPECT_EQ(pages.parent, &main);
  ASSERT_EQ(pages.tabs(), 3);
  EXPECT_EQ(XNTest::Chars(pages.tabAt(1).text), u"Checks");
  EXPECT_EQ(pages.selected, 0);
  EXPECT_TRUE(pages.keep_selected);
  const struct {
    const char16_t *name;
    GUI_OBJ_TYPE type;
    Int tab;
  } paged[] = {{u"Page", GO_TEXT, 0}, {u"Snap", GO_CHECKBOX, 1}, {u"Hints", GO_CHECKBOX, 1},
               {u"Snap", GO_TEXT, 1}, {u"Hints", GO_TEXT, 1}, {u"Meter", GO_PROGRESS, 2}};
  for (const auto &p : paged) EXPECT_EQ(layout.get(p.name, p.type).parent, &pages.tabAt(p.tab)) << p.tab;
  EXPECT_TRUE(static_cast<CheckBox &>(layout.get(u"Snap", GO_CHECKBOX)).on);
  EXPECT_FALSE(static_cast<CheckBox &>(layout.get(u"Hints", GO_CHECKBOX)).on);
  EXPECT_EQ(static_cast<Progress &>(layout.get(u"Meter", GO_PROGRESS)).progress, 0.75f);
  // "Files": the region fills the client area and holds the list.
  const Window &files = static_cast<Window &>(layout.get(u"Files", GO_WINDOW));
  GuiObj &file_view = layout.get(u"FileView", GO_REGION);
  EXPECT_EQ(file_view.parent, &files);
  EXPECT_EQ(file_view.rect.max.x, files.clientSize().x);
  EXPECT_EQ(layout.get(u"FileList", GO_LIST).parent, &file_view);
  // "Dialog": laid out by autoSize in the screen's left bottom corner, the text above the buttons.
  const Window &dialog = static_cast<Window &>(layout.get(u"Dialog", GO_WINDOW));
  EXPECT_EQ(dialog.rect.min.x, -GuiDemoHalfW + 0.03f);
  EXPECT_NEAR(dialog.rect.min.y, -0.97f, 1e-6f);
  const GuiObj &said = layout.get(u"Dialog", GO_TEXT);
  EXPECT_EQ(said.parent, &dialog);
  for (const char16_t *name : {u"Yes", u"No"}) {
    const GuiObj &b = layout.get(name, GO_BUTTON);
    EXPECT_EQ(b.parent, &dialog);
    EXPECT_LT(b.rect.max.y, said.rect.min.y);
    EXPECT_GT(b.rect.min.x, 0);
    EXPECT_LT(b.rect.max.x, dialog.clientSize().x);
  }
  GuiObj &values = layout.get(u"Values", GO_WINDOW);
  for (const char16_t *name : {u"Sound", u"Music", u"Mixed"}) EXPECT_EQ(layout.get(name, GO_CHECKBOX).parent, &values);
  EXPECT_FALSE(static_cast<CheckBox &>(layout.get(u"Music", GO_CHECKBOX)).on);
  EXPECT_TRUE(static_cast<CheckBox &>(layout.get(u"Mixed", GO_CHECKBOX)).mixed);
  EXPECT_EQ(layout.get(u"Volume", GO_SLIDER).parent, &values);
  EXPECT_EQ(layout.get(u"Progress", GO_PROGRESS).parent, &values);
  EXPECT_EQ(XNTest::Chars(static_cast<TextLine &>(layout.get(u"Name", GO_TEXTLINE)).hint), u"Your name");
  EXPECT_TRUE(static_cast<TextLine &>(layout.get(u"Password", GO_TEXTLINE)).password());
  EXPECT_EQ(XNTest::Chars(static_cast<TextLine &>(layout.get(u"File", GO_TEXTLINE)).text), u"picture.png");
  GuiObj &scroll = layout.get(u"Scroll", GO_WINDOW);
  Region &region = static_cast<Region &>(layout.get(u"Region", GO_REGION));
  EXPECT_EQ(region.parent, &scroll);
  EXPECT_EQ(region.childNum(), 40);
  EXPECT_EQ(layout.get(u"Row 40", GO_BUTTON).parent, &region);
  EXPECT_TRUE(region.slidebar[0].visible && region.slidebar[1].visible) << "the rows are wider and taller than the region";
  const SlideBar &bar = static_cast<SlideBar &>(layout.get(u"SlideBar", GO_SLIDEBAR));
  EXPECT_EQ(bar.parent, &scroll);
  EXPECT_EQ(bar.visible_length, 1);
  EXPECT_EQ(bar.length, 5);
  const Window &windows = static_cast<Window &>(layout.get(u"Windows", GO_WINDOW));
  EXPECT_EQ(windows.flags, Byte(WIN_MOVABLE | WIN_RESIZABLE));
  for (const Button &b : windows.button) EXPECT_TRUE(b.visible);
  for (const char16_t *name : {u"Box", u"Worker"}) EXPECT_EQ(layout.get(name, GO_BUTTON).parent, &windows);
  const Window &front = static_cast<Window &>(layout.get(u"Front", GO_WINDOW));
  EXPECT_EQ(front.level, 1);
  EXPECT_EQ(layout.get(u"Front", GO_TEXT).parent, &front);
  GuiObj &window = layout.get(u"Objects", GO_WINDOW);
  EXPECT_EQ(window.parent, nullptr);
  EXPECT_EQ(window.rect.max.x, GuiDemoHalfW - 0.03f);
  const struct {
    const char16_t *name;
    GUI_OBJ_TYPE type;
  } children[] = {{u"Picture", GO_IMAGE}, {u"Ball", GO_VIEWPORT}, {u"Custom", GO_CUSTOM}, {u"Notes", GO_TEXTBOX}};
  Flt above = 1;
  for (const auto &c : children) {
    GuiObj &o = layout.get(c.name, c.type);
    EXPECT_EQ(o.parent, &window) << Str(c.name).length();
    EXPECT_TRUE(o.visible);
    EXPECT_LT(o.rect.max.y, above) << "top to bottom, apart";  // each below the one before
    above = o.rect.min.y;
  }
  const GuiImage &picture = static_cast<GuiImage &>(layout.get(u"Picture", GO_IMAGE));
  EXPECT_EQ(picture.fit, 1);
  EXPECT_EQ(picture.image.get(), nullptr);  // the demo makes its picture
  EXPECT_NEAR(picture.rect.max.x - picture.rect.min.x, picture.rect.max.y - picture.rect.min.y, 1e-5f);
  EXPECT_EQ(picture.rect_color, GuiSkin::DefaultBorderColor);  // the engine skin's border colour
  EXPECT_EQ(static_cast<Viewport &>(layout.get(u"Ball", GO_VIEWPORT)).rect_color, GuiSkin::DefaultBorderColor);
  EXPECT_TRUE(static_cast<GuiCustom &>(layout.get(u"Custom", GO_CUSTOM)).focusable);
  EXPECT_EQ(XNTest::Written([&](File &f) { return layout.save(f, Str()); }), XNTest::ReadBytes(DemoLayoutCopy));
}
