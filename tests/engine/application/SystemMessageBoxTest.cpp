/*
 * Checks when a message box is shown and what its caller gets back. The environment decides first;
 * if it allows a box, the installed box function runs and its result is returned, otherwise the
 * result is 0. The fixture swaps in a function that records into the shared ShownBox, then puts
 * the previous one back.
 */
#include "application/SystemMessageBox.h"

#include <gtest/gtest.h>

#include <string>

#include "string/Str.h"
#include "support/ScopedEnvironment.h"

using namespace XN;

namespace {
struct Shown {
  int calls = 0;
  // Copies, because the Str temporaries passed by the tests are gone by the time the texts are
  // compared.
  std::u16string title, text;
  bool error = false;
} ShownBox;

Int RecordingBox(CChar *title, CChar *text, Bool error) {
  ShownBox.calls++;
  ShownBox.title = title;
  ShownBox.text = text;
  ShownBox.error = error;
  // Differs from the 0 of a box not shown, so a test can tell that this value was passed through.
  return 7;
}

// Installs the recording box for the length of a test.
class SystemMessageBoxFake : public ::testing::Test {
 protected:
  void SetUp() override {
    // ShownBox outlives each test, so calls would otherwise carry over.
    ShownBox = Shown();
    previous_ = SetSystemMessageBox(RecordingBox);
  }
  void TearDown() override { SetSystemMessageBox(previous_); }

  MessageBoxFunc previous_ = nullptr;
};
}  // namespace

// Either display variable is enough, but an empty one counts as none. "1" in XN_NO_MESSAGEBOX
// suppresses the box while "0" does not, and the offscreen and dummy drivers rule it out even with
// DISPLAY ":0".
TEST(SystemMessageBox, DisplayOnlyWhenBoxesCanBeSeen) {
  struct Case {
    const char *display, *wayland, *no_box, *driver;
    bool shown;
  } cases[] = {
      {":0", nullptr, nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, nullptr, true},
      {nullptr, nullptr, nullptr, nullptr, false},
      {"", "", nullptr, nullptr, false},
      {":0", nullptr, "1", nullptr, false},
      {":0", nullptr, "0", nullptr, true},
      {":0", nullptr, nullptr, "offscreen", false},
      {":0", nullptr, nullptr, "dummy", false},
      {":0", nullptr, nullptr, "x11", true},
  };
  for (const Case &c : cases) {
    XNTest::ScopedEnvironment env;
    env.set("DISPLAY", c.display);
    env.set("WAYLAND_DISPLAY", c.wayland);
    env.set("XN_NO_MESSAGEBOX", c.no_box);
    env.set("SDL_VIDEODRIVER", c.driver);
    EXPECT_EQ(MessageBoxDisplay(), c.shown) << (c.display ? c.display : "-") << " " << (c.no_box ? c.no_box : "-")
                                            << " " << (c.driver ? c.driver : "-");
  }
}

TEST_F(SystemMessageBoxFake, ShownWithADisplay) {
  XNTest::ScopedEnvironment env;
  env.set("DISPLAY", ":0");
  // Either of these two, inherited from the caller's environment, could suppress the box despite
  // DISPLAY.
  env.set("XN_NO_MESSAGEBOX", nullptr);
  env.set("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(SystemMessageBox(Str(u"Title"), Str(u"Text"), false), 7);
  EXPECT_EQ(ShownBox.calls, 1);
  EXPECT_EQ(ShownBox.title, u"Title");
  EXPECT_EQ(ShownBox.text, u"Text");
  EXPECT_FALSE(ShownBox.error);
  EXPECT_EQ(SystemMessageBox(Str(), Str(), true), 7);  // empty texts are passed as empty
  EXPECT_EQ(ShownBox.title, u"");
  EXPECT_TRUE(ShownBox.error);
}

TEST_F(SystemMessageBoxFake, NotShownWithoutADisplay) {
  XNTest::ScopedEnvironment env;
  // Both must go, as one alone would allow the box.
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  EXPECT_EQ(SystemMessageBox(Str(u"Title"), Str(u"Text"), true), 0);
  EXPECT_EQ(ShownBox.calls, 0);
}

TEST(SystemMessageBox, NothingWithoutABoxFunction) {
  XNTest::ScopedEnvironment env("DISPLAY", ":0");
  MessageBoxFunc previous = SetSystemMessageBox(nullptr);
  EXPECT_EQ(SystemMessageBox(Str(u"Title"), Str(u"Text"), true), 0);
  SetSystemMessageBox(previous);
}
