// Mode changes that may fail: Display::modeSafe goes back to the mode before a failed switch
// and stops the program, naming both results, only when that fails too; toggleFullScreen
// switches through it. The device is a recording driver that applies every mode as the GL
// driver does (the display's sizes and flag first, then the device's reset, which may fail).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "application/Application.h"
#include "graphics/Display.h"
#include "graphics/DisplayDriver.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
struct ModeCall {
  Int w, h;
  Bool full;
  Bool operator==(const ModeCall &) const = default;
};

// Records each mode switch; a switch to a listed size fails with its result after the display
// has taken the new values.
struct ModeRecorder : DisplayDriver {
  std::vector<ModeCall> calls;
  std::map<std::pair<Int, Int>, Int> failing;

  Int mode(Display &d, Int w, Int h, Int full) override {
    calls.push_back({w, h, full != 0});
    DisplayDriver::mode(d, w, h, full);
    auto fail = failing.find({w, h});
    return fail == failing.end() ? RESET_OK : fail->second;
  }
};

class DisplayModeSafe : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_flag_ = App.flag;
    saved_windowed_ = App.windowed_size;
    saved_desktop_ = App.desktop_size;
    App.flag = 0;  // the fatal text without a call stack
    App.windowed_size = {640, 480};
    App.desktop_size = {1024, 768};
    D.use(&driver_);
    ASSERT_TRUE(D.create());
    D.fullScreen = false;
    ASSERT_EQ(D.modeTry(640, 480, 0), RESET_OK);
    driver_.calls.clear();
  }
  void TearDown() override {
    D.del();
    D.use(nullptr);
    D.fullScreen = false;
    App.flag = saved_flag_;
    App.windowed_size = saved_windowed_;
    App.desktop_size = saved_desktop_;
  }
  void expectMode(Int w, Int h, Bool full) {
    EXPECT_EQ(D.windowW, w);
    EXPECT_EQ(D.windowH, h);
    EXPECT_EQ(D.fullScreen, full);
  }

  ModeRecorder driver_;
  UInt saved_flag_ = 0;
  VecI2 saved_windowed_{0, 0}, saved_desktop_{0, 0};
};
class DisplayModeSafeDeathTest : public DisplayModeSafe {};
}  // namespace

TEST_F(DisplayModeSafe, FailedSwitchKeepsTheOldMode) {
  driver_.failing[{800, 600}] = RESET_DEVICE_RESET_FAILED;
  D.modeSafe(800, 600, 1);
  expectMode(640, 480, false);
  EXPECT_EQ(driver_.calls, (std::vector<ModeCall>{{800, 600, true}, {640, 480, false}}));
  // Another size still switches, and nothing is retried.
  driver_.calls.clear();
  D.modeSafe(320, 200, -1);
  expectMode(320, 200, false);
  EXPECT_EQ(driver_.calls, (std::vector<ModeCall>{{320, 200, false}}));
}

TEST_F(DisplayModeSafe, ToggleGoesFullScreenAndBack) {
  D.toggleFullScreen(false);  // at the desktop's size
  expectMode(1024, 768, true);
  D.toggleFullScreen(true);  // windowed again at the windowed size
  expectMode(640, 480, false);
  D.toggleFullScreen(true);  // full screen at the windowed size
  expectMode(640, 480, true);
  EXPECT_EQ(driver_.calls, (std::vector<ModeCall>{{1024, 768, true}, {640, 480, false}, {640, 480, true}}));
}

TEST_F(DisplayModeSafe, FailedToggleReturnsToTheWindow) {
  driver_.failing[{1024, 768}] = RESET_RENDER_TARGET_FAILED;
  D.toggleFullScreen(false);
  expectMode(640, 480, false);
  EXPECT_EQ(driver_.calls, (std::vector<ModeCall>{{1024, 768, true}, {640, 480, false}}));
}

// When the old mode cannot be had back either, the program stops naming both results, with the
// render-target hint when one of them is the failed reset; two equal results give the one line.
TEST_F(DisplayModeSafeDeathTest, BothFailedStopsTheProgram) {
  struct Case {
    Int new_result, old_result;
    const char *text;
  } cases[] = {
      {RESET_DEVICE_RESET_FAILED, RESET_RENDER_TARGET_FAILED,
       "Can't set new display mode: RESET_DEVICE_RESET_FAILED\nCan't set old display mode: RESET_RENDER_TARGET_FAILED\n"
       "Did you forget to delete IMAGE_RT Image in D.lost on DX9?"},
      {RESET_CUSTOM_LOST_FAILED, RESET_DEVICE_RESET_FAILED,
       "Can't set new display mode: RESET_CUSTOM_LOST_FAILED\nCan't set old display mode: RESET_DEVICE_RESET_FAILED\n"
       "Did you forget to delete IMAGE_RT Image in D.lost on DX9?"},
      {RESET_CUSTOM_LOST_FAILED, RESET_RENDER_TARGET_FAILED,
       "Can't set new display mode: RESET_CUSTOM_LOST_FAILED\nCan't set old display mode: RESET_RENDER_TARGET_FAILED"},
      {RESET_CUSTOM_RESET_FAILED, RESET_CUSTOM_RESET_FAILED, "Can't set display mode: RESET_CUSTOM_RESET_FAILED"},
  };
  for (const Case &c : cases) {
    driver_.failing[{800, 600}] = c.new_result;
    driver_.failing[{640, 480}] = c.old_result;
    EXPECT_EXIT(
        {
          setenv("XN_NO_MESSAGEBOX", "1", 1);
          D.modeSafe(800, 600, 1);
        },
        testing::ExitedWithCode(255), XNTest::ExactLine(c.text))
        << c.text;
  }
  // A failed toggle whose way back fails too stops the program the same way.
  driver_.failing[{1024, 768}] = RESET_DEVICE_RESET_FAILED;
  driver_.failing[{640, 480}] = RESET_RENDER_TARGET_FAILED;
  EXPECT_EXIT(
      {
        setenv("XN_NO_MESSAGEBOX", "1", 1);
        D.toggleFullScreen(false);
      },
      testing::ExitedWithCode(255),
      XNTest::ExactLine("Can't set new display mode: RESET_DEVICE_RESET_FAILED\nCan't set old display mode: "
                        "RESET_RENDER_TARGET_FAILED\nDid you forget to delete IMAGE_RT Image in D.lost on DX9?"));
}
