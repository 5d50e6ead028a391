#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "application/Application.h"
#include "application/State.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "graphics/VR.h"
#include "graphics/VirtualRealityApi.h"
#include "support/RecordingServices.h"

using namespace XN;
using XNTest::RecordingServices;
using Calls = std::vector<std::string>;

namespace {
RecordingServices *Services = nullptr;
State *Chosen = nullptr;  // the state a leave callback switches to

void Record(const char *call) { Services->record(call); }
void Draw() { Record("draw"); }
Bool Update() { return Record("update"), true; }
Bool UpdateFalse() { return Record("update false"), false; }
Bool Enter() { return Record("enter"), true; }
Bool EnterFalse() { return Record("enter false"), false; }
void Leave() { Record("leave"); }
void LeaveChoosing() {
  Record("leave choosing");
  StateNext = Chosen;
}

// Runs with the recording services, a created display and no state; restores the globals.
class StateVariants : public ::testing::Test {
 protected:
  void SetUp() override {
    Services = &services;
    StateNext = StateActive = nullptr;
    FrameFlipOk = true;
    D.create();
    services.take();
  }
  void TearDown() override {
    ShutState();
    StateNext = nullptr;
    D.del();
    App.active = App.exit = App.window_minimized = false;
    D.fullScreen = false;
    D.stereoRaw(false, false);
    Time.skip = 0;
    Services = nullptr;
  }
  // The state becomes active (its enter, if any, runs) and the calls are cleared.
  void activate(State &state) {
    StateNext = &state;
    UpdateState();
    services.take();
  }

  RecordingServices services;
};
}  // namespace

TEST_F(StateVariants, FirstPassEntersStateNextOnce) {
  State main{Draw, Update, Enter, Leave};
  StateNext = &main;
  Time.stateTime = 5;
  EXPECT_TRUE(UpdateState());
  EXPECT_EQ(StateActive, &main);
  EXPECT_EQ(services.take(), (Calls{"enter", "clear targets 1", "physics steps", "update", "sound wake"}));
  EXPECT_EQ(Time.stateTime, 0);
  EXPECT_EQ(Time.skip, 1);
  EXPECT_TRUE(UpdateState());
  EXPECT_EQ(services.take(), (Calls{"physics steps", "update", "sound wake"}));
}

TEST_F(StateVariants, LeaveMayChooseAnotherState) {
  State first{Draw, Update, nullptr, LeaveChoosing}, second{Draw, Update, Enter, nullptr},
      chosen{Draw, Update, Enter, nullptr};
  activate(first);
  Chosen = &chosen;
  StateNext = &second;
  EXPECT_TRUE(UpdateState());
  EXPECT_EQ(StateActive, &chosen);
  EXPECT_EQ(services.take(),
            (Calls{"leave choosing", "enter", "clear targets 1", "physics steps", "update", "sound wake"}));
}

// The loop ends on each of these; a false enter leaves its state active.
TEST_F(StateVariants, UpdateStateEnds) {
  State enter_false{Draw, Update, EnterFalse, nullptr}, no_update{Draw, nullptr, nullptr, nullptr},
      update_false{Draw, UpdateFalse, nullptr, nullptr};
  struct Case {
    State *next;
    Calls calls;
  } cases[] = {
      {nullptr, {}},
      {&enter_false, {"enter false"}},
      {&no_update, {"clear targets 1"}},
      {&update_false, {"clear targets 1", "physics steps", "update false", "sound wake"}},
  };
  for (const Case &c : cases) {
    StateActive = nullptr;
    StateNext = c.next;
    EXPECT_FALSE(UpdateState());
    EXPECT_EQ(StateActive, c.next);
    EXPECT_EQ(services.take(), c.calls);
  }
}

// The active state's frame, and a frame drawn with a callback of its own before any state runs.
TEST_F(StateVariants, DrawStepsInOrder) {
  State main{Draw, Update, nullptr, nullptr};
  const Calls expected = EditorBuild()
                             ? Calls{"view rect all", "draw", "view rect all", "physics steps", "fade draw",
                                     "gui overlay", "flip", "physics steps"}
                             : Calls{"renderer targets", "view rect all", "draw", "view rect all", "physics steps",
                                     "fade draw", "gui overlay", "renderer end frame", "renderer release", "flip",
                                     "physics steps"};
  EXPECT_TRUE(DrawFrame(Draw));
  EXPECT_EQ(StateActive, nullptr);
  EXPECT_FALSE(D.lock.owned());
  EXPECT_EQ(services.take(), expected);
  activate(main);
  EXPECT_TRUE(DrawState());
  EXPECT_FALSE(D.lock.owned());
  EXPECT_EQ(services.take(), expected);
}

// A stereo frame binds its own targets after noting the time, shows them through the stereo
// output and draws the screen fade over the finished picture, after the targets' release.
TEST_F(StateVariants, StereoDrawStepsInOrder) {
  D.stereo(true);
  const Calls expected = EditorBuild()
                             ? Calls{"view rect all", "draw", "renderer stereo output", "view rect all", "physics steps",
                                     "fade draw", "gui overlay", "flip", "physics steps"}
                             : Calls{"renderer stereo targets", "renderer bind", "view rect all", "draw",
                                     "renderer stereo output", "view rect all", "physics steps", "gui overlay",
                                     "renderer end frame", "renderer release", "fade draw", "flip", "physics steps"};
  EXPECT_TRUE(DrawFrame(Draw));
  EXPECT_FALSE(D.lock.owned());
  EXPECT_EQ(services.take(), expected);
}

// The editor's frame steps an installed VR interface first; an active one gets its output drawn
// after the state's draw (here a mirror image it does not have). The tutorial's frame leaves the
// interface alone.
struct StateVrApi : VirtualRealityApi {
  Bool on = true;
  void frame() override { Record("vr frame"); }
  Bool active() override { return Record("vr active"), on; }
  Image *mirrorImage() override { return Record("vr mirror image"), nullptr; }
};

TEST_F(StateVariants, VrInterfaceStepsEachFrameAndDrawsWhenActive) {
  StateVrApi api;
  VR.api = &api;
  void (*gui_draw)() = VR.guiDraw;
  VR.guiDraw = nullptr;
  for (Bool on : {true, false}) {
    SCOPED_TRACE(on);
    api.on = on;
    Calls expected = EditorBuild() ? Calls{"vr frame", "vr active", "view rect all", "draw"} : Calls{"renderer targets", "view rect all", "draw"};
    if (EditorBuild() && on) expected.push_back("vr mirror image");
    const Calls rest = EditorBuild() ? Calls{"view rect all", "physics steps", "fade draw", "gui overlay", "flip", "physics steps"}
                                     : Calls{"view rect all", "physics steps", "fade draw", "gui overlay", "renderer end frame",
                                             "renderer release", "flip", "physics steps"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_TRUE(DrawFrame(Draw));
    EXPECT_EQ(services.take(), expected);
  }
  VR.guiDraw = gui_draw;
  VR.api = &DefaultVirtualRealityApi();
}

TEST_F(StateVariants, NothingDrawnWhileItCannotBeSeen) {
  State main{Draw, Update, nullptr, nullptr};
  activate(main);
  for (Int c = 0; c < 3; c++) {
    App.window_minimized = c == 0;
    D.fullScreen = c == 1;  // full screen and inactive
    D.ready = c != 2;
    EXPECT_TRUE(DrawState()) << c;
    EXPECT_EQ(services.take(), Calls{}) << c;
  }
}

TEST_F(StateVariants, DrawStateEndsWithoutDrawCallback) {
  State no_draw{nullptr, Update, nullptr, nullptr};
  EXPECT_FALSE(DrawState());  // no active state
  EXPECT_FALSE(DrawFrame(nullptr));
  activate(no_draw);
  EXPECT_FALSE(DrawState());
  EXPECT_EQ(services.take(), Calls{});
}

TEST_F(StateVariants, FailedPresentResetsTheDisplay) {
  State main{Draw, Update, nullptr, nullptr};
  activate(main);
  services.flip_results = {false};
  EXPECT_TRUE(DrawState());
  Calls calls = services.take();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ((Calls(calls.end() - 3, calls.end())), (Calls{"flip failed", "reset", "physics steps"}));
  EXPECT_TRUE(FrameFlipOk);
  EXPECT_TRUE(DrawState());
  calls = services.take();
  EXPECT_EQ(calls[calls.size() - 2], "flip");
}

TEST_F(StateVariants, UpdateFalseEndsTheLoopWithoutDraw) {
  State main{Draw, UpdateFalse, nullptr, nullptr};
  activate(main);
  App.active = true;
  App.update();
  EXPECT_TRUE(App.exit);
  Calls calls = services.take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update false"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw"), 0);
}

TEST_F(StateVariants, SetSwitchesWithFadeOnlyToAnotherState) {
  State a{Draw, Update, nullptr, nullptr}, b{Draw, Update, nullptr, nullptr};
  a.set(0.5f, true);
  EXPECT_EQ(StateNext, &a);
  a.set(0.25f, false);
  b.setNoFade();
  EXPECT_EQ(StateNext, &b);
  EXPECT_EQ(services.take(), Calls{"set fade 500 now"});
}

TEST_F(StateVariants, ShutStateLeavesTheActiveState) {
  State main{Draw, Update, nullptr, Leave};
  activate(main);
  ShutState();
  EXPECT_EQ(StateActive, nullptr);
  EXPECT_EQ(StateNext, &main);
  EXPECT_EQ(services.take(), Calls{"leave"});
}

TEST_F(StateVariants, RemoveNowStepsTheWorldFirst) {
  CachesDelayRemoveNow();
  EXPECT_EQ(services.take(), Calls{"world remove now"});
}

// The frame-sync thread presents while the main thread goes on.
class StateThreaded : public StateVariants {};

TEST_F(StateThreaded, SyncThreadPresentsAndAFailedPresentSkipsOneAndResets) {
  State main{Draw, Update, nullptr, nullptr};
  activate(main);
  services.off_thread = true;
  FrameSyncThreadStart();
  services.flip_results = {false};
  services.flip_hold = true;  // the present of frame 1 waits until this frame has returned
  EXPECT_TRUE(DrawState());
  services.flip_hold = false;
  D.lock.on();  // the present has finished once the sync thread let go of the lock
  D.lock.off();
  EXPECT_FALSE(FrameFlipOk);
  EXPECT_NE(services.flipThread(), std::this_thread::get_id());
  Calls first = services.take();
  EXPECT_EQ(std::count(first.begin(), first.end(), "reset"), 0);
  EXPECT_TRUE(DrawState());  // not presented: the display is reset instead
  Calls second = services.take();
  EXPECT_EQ(std::count(second.begin(), second.end(), "reset"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "flip"), 0);
  EXPECT_TRUE(DrawState());
  ShutState();  // waits for the sync thread, so its present is recorded
  Calls third = services.take();
  EXPECT_EQ(std::count(third.begin(), third.end(), "flip"), 1);
}

TEST_F(StateThreaded, FailingResetStops) {
  State main{Draw, Update, nullptr, nullptr};
  activate(main);
  EXPECT_EXIT(
      {
        services.off_thread = true;
        FrameSyncThreadStart();
        services.flip_results = {false};
        services.reset_result = RESET_DEVICE_RESET_FAILED;
        for (Int frame = 0; frame < 3; frame++) DrawState();
      },
      testing::ExitedWithCode(255),
      "^Can't set display mode: RESET_DEVICE_RESET_FAILED\nDid you forget to delete IMAGE_RT Image in D.lost on "
      "DX9\\?\n$");
}
