#pragma once
// The GUI object GUI, so far in least form: the default skin that text drawing and text styles
// read. The GUI's desktops, focus, update and draw, and the loading of its skin come later;
// until then a program (or a test) sets the skin itself. Main thread only.
#include "base/Types.h"

namespace XN {
struct GuiSkin;

class GuiClass {
 public:
  // The default skin (not owned while the skin cache does not exist); null: none.
  GuiSkin *skin = nullptr;
};
extern GuiClass GUI;
}  // namespace XN
