/*
 * Turns a kind into its name through a table indexed by the enum's value, so the table's rows must
 * follow the enum's order.
 */
#include "gui/GuiObjType.h"

namespace XN {
CChar *GuiObjTypeName(GUI_OBJ_TYPE type) {
  static constexpr CChar *Names[GO_NUM] = {
      nullptr,       u"Button",   u"CheckBox",    u"ComboBox", u"Menu",   u"Custom",  u"Desktop",
      u"Image",      u"List",     u"MenuBar",     u"ProgressBar", u"Region", u"SlideBar", u"Slider",
      u"Tabs",       u"Text",     u"TextBox",     u"TextLine", u"Viewport", u"Window", u"Tab",
  };
  return type < GO_NUM ? Names[type] : nullptr;
}
}  // namespace XN
