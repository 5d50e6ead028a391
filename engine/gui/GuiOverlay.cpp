/*
 * Holds one replaceable drawing callback, null at the start, and calls it when set.
 */
#include "gui/GuiOverlay.h"

namespace XN {
namespace {
constinit GuiOverlayStep Overlay = nullptr;
}  // namespace

GuiOverlayStep GuiOverlaySet(GuiOverlayStep step) {
  GuiOverlayStep before = Overlay;
  Overlay = step;
  return before;
}

void GuiDrawOverlay() {
  if (Overlay) Overlay();
}
}  // namespace XN
