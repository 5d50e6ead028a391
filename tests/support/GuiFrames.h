#pragma once
// InputFrames with the GUI running: the display creates the GUI (its desktop current), and every
// frame's state update runs GUI.update, then the test's after step. Pointer helpers take screen
// positions.
#include <functional>

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "support/InputFrames.h"

namespace XNTest {
class GuiFrames : public InputFrames {
 protected:
  void SetUp() override {
    InputFrames::SetUp();
    start();
    ASSERT_TRUE(XN::GUI.desktop);
    Seen = [this] {
      XN::GUI.update();
      if (after) after();
    };
  }
  void TearDown() override {
    XN::GUI.dragCancel();
    InputFrames::TearDown();
  }
  // The mouse moved to a screen position.
  static void moveTo(const XN::Vec2 &screen) {
    XN::VecI2 p = XN::D.screenToPixelI(screen);
    motion(p.x, p.y, 1, 1);
  }
  static void press(Uint8 b, bool down, const XN::Vec2 &screen) {
    XN::VecI2 p = XN::D.screenToPixelI(screen);
    button(b, down, p.x, p.y);
  }

  std::function<void()> after;
};
}  // namespace XNTest
