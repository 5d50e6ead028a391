#pragma once
// The GUI's part of every frame's drawing: the pointer overlay, drawn after the state's draw and
// the screen fade. The GUI is not built yet: until it installs its step, nothing is drawn.
// Main thread only.
#include "base/Types.h"

namespace XN {
using GuiOverlayStep = void (*)();
// Installs the step (null: none); returns the one installed before.
GuiOverlayStep GuiOverlaySet(GuiOverlayStep step);
// Runs the installed step.
void GuiDrawOverlay();
}  // namespace XN
