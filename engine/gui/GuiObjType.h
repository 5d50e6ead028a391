#pragma once
// The kinds of GUI object: one byte in every object. 0 means the object is not created (never
// shown, never hit, never added to a container); each widget class sets its own kind when it
// is created, loaded or copied from a created object.
#include "base/Types.h"

namespace XN {
enum GUI_OBJ_TYPE : Byte {
  GO_NONE,
  GO_BUTTON,
  GO_CHECKBOX,
  GO_COMBOBOX,
  GO_MENU,
  GO_CUSTOM,
  GO_DESKTOP,
  GO_IMAGE,
  GO_LIST,
  GO_MENU_BAR,
  GO_PROGRESS,
  GO_REGION,
  GO_SLIDEBAR,
  GO_SLIDER,
  GO_TABS,
  GO_TEXT,
  GO_TEXTBOX,
  GO_TEXTLINE,
  GO_VIEWPORT,
  GO_WINDOW,
  GO_TAB,
  GO_NUM,
};

// "Button" .. "Tab" for kinds 1 to 20; null for GO_NONE and anything above.
CChar *GuiObjTypeName(GUI_OBJ_TYPE type);
}  // namespace XN
