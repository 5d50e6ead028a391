#pragma once
// The GUI object GUI, so far in least form: the default skin that text drawing and text styles
// read, loaded when the display is created and released when it is deleted. The GUI's
// desktops, focus, update and draw come later.
//
// create (called by Display::create) requires the default skin by skin_id from the "Gui Skin"
// cache: in the cache's default mode a missing skin stops the program with the cache's
// "Can't load Gui Skin ..." message; in its null-on-failure mode the GUI goes on without a skin.
// del (called by Display::del) frees the line buffers of text drawing in rectangles and
// releases the skin; the display's deletion then removes it from its cache with the panels,
// panel images and pictures only it held, so that none outlives the device or the text styles
// and fonts the display deletes after it.
//
// skin may also be set by hand to a skin that is no element of the cache (tests): it is then
// held without a reference. Main thread only.
#include "gui/GuiSkinPtr.h"
#include "platform/UID.h"

namespace XN {
class GuiClass {
 public:
  // The default skin; null: none (text drawn without a style draws nothing).
  GuiSkinPtr skin;
  // The default skin's file name (its UID): "bnalfqcmt064rc#g!0du3#w1".
  UID skin_id = DefaultSkinID();

  static UID DefaultSkinID();

  void create();
  void del();
};
extern GuiClass GUI;
}  // namespace XN
