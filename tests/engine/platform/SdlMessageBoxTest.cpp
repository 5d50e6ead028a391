#include "platform/SdlMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "application/SystemMessageBox.h"

using namespace XN;
using testing::ExitedWithCode;

namespace {
// The test programs never show a real box, whatever display the machine running them has:
// a box would wait for a click. Tests that need boxes switched on set the switch themselves
// and install a fake box.
struct NoRealBoxes {
  NoRealBoxes() { setenv("XN_NO_MESSAGEBOX", "1", 1); }
} NoBoxes;
}  // namespace

TEST(SdlMessageBox, InstalledAtStartUp) {
  MessageBoxFunc installed = SetSystemMessageBox(nullptr);
  SetSystemMessageBox(installed);
  EXPECT_EQ(installed, SdlMessageBox);
}

TEST(SdlMessageBoxDeathTest, WithoutADisplayNothingIsShown) {
  // SDL is asked directly, in a child: without any display it must fail, not wait.
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        _exit(SdlMessageBox(u"Błąd", u"no display", true));
      },
      ExitedWithCode(0), "");
}
