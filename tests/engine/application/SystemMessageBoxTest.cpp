#include "application/SystemMessageBox.h"

#include <gtest/gtest.h>

#include <string>

#include "string/Str.h"
#include "support/ScopedEnvironment.h"

using namespace XN;

namespace {
struct Shown {
  int calls = 0;
  std::u16string title, text;
  bool error = false;
} Seen;

Int RecordingBox(CChar *title, CChar *text, Bool error) {
  Seen.calls++;
  Seen.title = title;
  Seen.text = text;
  Seen.error = error;
  return 7;
}

// Installs the recording box for the length of a test.
class SystemMessageBoxFake : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen = Shown();
    previous_ = SetSystemMessageBox(RecordingBox);
  }
  void TearDown() override { SetSystemMessageBox(previous_); }

  MessageBoxFunc previous_ = nullptr;
};
}  // namespace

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
  env.set("XN_NO_MESSAGEBOX", nullptr);
  env.set("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(SystemMessageBox(Str(u"Title"), Str(u"Text"), false), 7);
  EXPECT_EQ(Seen.calls, 1);
  EXPECT_EQ(Seen.title, u"Title");
  EXPECT_EQ(Seen.text, u"Text");
  EXPECT_FALSE(Seen.error);
  EXPECT_EQ(SystemMessageBox(Str(), Str(), true), 7);  // empty texts are passed as empty
  EXPECT_EQ(Seen.title, u"");
  EXPECT_TRUE(Seen.error);
}

TEST_F(SystemMessageBoxFake, NotShownWithoutADisplay) {
  XNTest::ScopedEnvironment env;
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  EXPECT_EQ(SystemMessageBox(Str(u"Title"), Str(u"Text"), true), 0);
  EXPECT_EQ(Seen.calls, 0);
}

TEST(SystemMessageBox, NothingWithoutABoxFunction) {
  XNTest::ScopedEnvironment env("DISPLAY", ":0");
  MessageBoxFunc previous = SetSystemMessageBox(nullptr);
  EXPECT_EQ(SystemMessageBox(Str(u"Title"), Str(u"Text"), true), 0);
  SetSystemMessageBox(previous);
}
