#pragma once
// One GUI frame of the GUI display benchmarks: the renderer's main colour cleared to transparent,
// then the GUI's update and draw.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Gui.h"
#include "math/ColorConstants.h"

namespace XNBench {
inline void GuiFrame() {
  XN::Renderer.set(&XN::Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
  XN::D.clearCol(XN::TRANSPARENT);
  XN::GUI.update();
  XN::GUI.draw();
}
}  // namespace XNBench
