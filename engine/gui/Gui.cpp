#include "gui/Gui.h"

namespace XN {
GuiClass GUI;
}  // namespace XN
