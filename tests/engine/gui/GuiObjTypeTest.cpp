/*
 * Checks the text name of each GUI object kind, the one-byte size of the kind type, and that a new
 * GuiClass refers to no objects.
 */
#include "gui/GuiObjType.h"

#include <gtest/gtest.h>

#include "gui/Gui.h"
#include "string/Str.h"

using namespace XN;

TEST(GuiObjType, NamesEveryKindAndNothingElse) {
  // Null marks values without a name: 0 and 21 lie just outside the named range 1 to 20, and 255
  // is the largest byte.
  const struct {
    int type;
    const char16_t *name;
  } cases[] = {{0, nullptr},         {1, u"Button"},   {2, u"CheckBox"},  {3, u"ComboBox"}, {4, u"Menu"},
               {5, u"Custom"},       {6, u"Desktop"},  {7, u"Image"},     {8, u"List"},     {9, u"MenuBar"},
               {10, u"ProgressBar"}, {11, u"Region"},  {12, u"SlideBar"}, {13, u"Slider"},  {14, u"Tabs"},
               {15, u"Text"},        {16, u"TextBox"}, {17, u"TextLine"}, {18, u"Viewport"}, {19, u"Window"},
               {20, u"Tab"},         {21, nullptr},    {255, nullptr}};
  for (const auto &c : cases) {
    CChar *name = GuiObjTypeName(GUI_OBJ_TYPE(c.type));
    if (!c.name)
      EXPECT_EQ(name, nullptr) << c.type;
    else
      EXPECT_EQ(std::u16string(name ? name : u"?"), std::u16string(c.name)) << c.type;
  }
  // Layout files store a kind as a single byte.
  static_assert(sizeof(GUI_OBJ_TYPE) == 1);
}

TEST(GuiObjType, FocusPointersStartNull) {
  // A local instance, so the global GUI's state cannot affect the result.
  GuiClass gui;
  for (GuiObj *p : {gui.kb, gui.ms, gui.ms_over, gui.wheel, gui.desktop, gui.window, gui.ms_window,
                    gui.menubar_window, gui.menu, gui.desc_obj, gui.touch_desc_obj})
    EXPECT_EQ(p, nullptr);
}
