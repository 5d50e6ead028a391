#pragma once
// GuiSkin, so far its first fields: the four global colours of the GUI, the fallback font of
// text styles that have none, and the default text style of text drawn without a style. The
// sub-skins of the widgets, the skin file and the "Gui Skin" cache come with the GUI. A skin
// owns one counted reference per non-empty pointer. Main thread only.
#include "gui/FontPtr.h"
#include "gui/TextStylePtr.h"
#include "math/Color.h"

namespace XN {
struct GuiSkin {
  Color background_color{128, 128, 128, 255};
  Color border_color{0, 0, 0, 112};
  Color mouse_highlight_color{20, 20, 20, 0};
  Color keyboard_highlight_color{86, 157, 229, 255};
  FontPtr font;            // fallback font of every text style without one
  TextStylePtr text_style; // default style of text drawn without one (DrawText)
};
}  // namespace XN
