/*
 * Runs the global App against a real SDL window and checks how it changes between active and
 * inactive and what follows from that: callbacks, close requests, modal loops, the screen saver,
 * window size limits and frame updates. Callbacks append their names to Events, so a test compares
 * both which calls came and their order. Window events are pushed to the queue and take effect
 * once messages are pumped. The focus tests add a hand-moved clock and a state whose update drives
 * the scenario.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "application/Application.h"
#include "application/MainWindow.h"
#include "application/State.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "support/AppWindow.h"

using namespace XN;

namespace {
// Outlives a single test, so each test that compares it clears it first.
std::vector<std::string> Events;
void Activated() { Events.push_back("activate"); }
void Deactivated() { Events.push_back("deactivate"); }
void QuitAsked() { Events.push_back("quit"); }

class ActivationVariants : public XNTest::AppWindow {};

Bool Same(const VecI2 &a, const VecI2 &b) { return a.x == b.x && a.y == b.y; }
}  // namespace

TEST_F(ActivationVariants, VisibleWindowIsActiveAtOnceWithoutCallback) {
  Events.clear();
  // Set before create(), so the empty Events below proves that the first activation called neither
  // callback.
  App.activate = Activated;
  App.deactivate = Deactivated;
  create();
  EXPECT_TRUE(App.active);
  EXPECT_TRUE(App.activation_armed);
  EXPECT_STREQ(SDL_GetWindowTitle(App.window), "Kelvor test");
  EXPECT_TRUE(Events.empty());
  App.setActive(false);  // the second change calls back
  EXPECT_EQ(Events, std::vector<std::string>{"deactivate"});
}

TEST_F(ActivationVariants, HiddenWindowStartsInactive) {
  create(APP_HIDDEN);
  EXPECT_FALSE(App.active);
  EXPECT_TRUE(SDL_GetWindowFlags(App.window) & SDL_WINDOW_HIDDEN);
}

TEST_F(ActivationVariants, CloseRequests) {
  // A plain close sets exit, APP_NO_CLOSE drops the request, and a quit callback is called in
  // place of setting exit.
  struct Case {
    UInt flags;
    void (*quit)();
    Bool exit;
    size_t calls;
  } cases[] = {{0, nullptr, true, 0}, {APP_NO_CLOSE, nullptr, false, 0}, {0, QuitAsked, false, 1}};
  create();
  for (const Case &c : cases) {
    Events.clear();
    App.flag = c.flags;
    App.quit = c.quit;
    // The first case leaves exit true, which would fail the two after it.
    App.exit = false;
    push(SDL_WINDOWEVENT_CLOSE);
    PumpMessages();
    EXPECT_EQ(App.exit, c.exit) << c.flags;
    EXPECT_EQ(Events.size(), c.calls);
  }
}

TEST_F(ActivationVariants, ModalLoopWithoutTimerDeactivates) {
  create();
  Events.clear();
  App.activate = Activated;
  App.deactivate = Deactivated;
  App.setModalLoop(true);
  App.setModalLoop(true);  // a nested menu changes nothing
  EXPECT_TRUE(App.inModalLoop());
  EXPECT_FALSE(App.active);
  App.setModalLoop(false);
  EXPECT_FALSE(App.inModalLoop());
  EXPECT_TRUE(App.active);
  // Two entries from three calls: entering is not counted, so one false ends the loop however many
  // trues came before.
  EXPECT_EQ(Events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(ActivationVariants, ModalLoopWithTimerKeepsFramesGoing) {
  create(AppFlagBit(APP_MODAL_TIMER));
  // Zeroed so that the 1 expected below can only come from entering the modal loop.
  Time.skip = 0;
  App.setModalLoop(true);
  EXPECT_TRUE(App.active);
  EXPECT_NE(App.timer_id, 0);
  EXPECT_EQ(Time.skip, 1);
  App.setModalLoop(false);
  EXPECT_EQ(App.timer_id, 0);
  EXPECT_FALSE(App.inModalLoop());
  Time.skip = 0;
}

TEST_F(ActivationVariants, StayAwakeHoldsTheScreenSaver) {
  // Mode 0 never holds the screen saver off, mode 1 does even while inactive, and mode 2 needs the
  // application active or APP_WORK_IN_BACKGROUND.
  struct Case {
    Byte mode;
    Bool active;
    UInt flags;
    Bool held;
  } cases[] = {
      {0, true, 0, false},
      {1, false, 0, true},
      {2, true, 0, true},
      {2, false, 0, false},
      {2, false, APP_WORK_IN_BACKGROUND, true},
  };
  for (const Case &c : cases) {
    App.flag = c.flags;
    App.active = c.active;
    App.stayAwake(c.mode);
    EXPECT_EQ(!SDL_IsScreenSaverEnabled(), c.held) << Int(c.mode) << c.active;
    App.stayAwake(0);
  }
}

TEST_F(ActivationVariants, ActivationReappliesStayAwake) {
  create();
  App.stayAwake(2);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  // No stayAwake call follows, so setActive itself has to apply the remembered mode 2 again.
  App.setActive(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  App.setActive(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  App.stayAwake(0);
}

TEST_F(ActivationVariants, MonitorRects) {
  App.desktop_size = {1000, 700};
  App.work_area = {{0, 0}, {1000, 660}};
  App.windowed_frame = {{-8, -31}, {8, 8}};
  App.maximized_frame = {{-8, -23}, {8, 8}};
  RectI full, work;
  VecI2 normal, maximized;
  App.monitorRects(full, work, normal, maximized);
  EXPECT_TRUE(Same(full.max, VecI2(1000, 700)));
  EXPECT_TRUE(Same(work.max, VecI2(1000, 660)));
  // The desktop less the whole frame: 1000 - (8 + 8) = 984 by 700 - (31 + 8) = 661.
  EXPECT_TRUE(Same(normal, VecI2(1000 - 16, 700 - 39)));
  // Taken from the work area: the full width stays, and the height loses 23 - 8 = 15, giving 645.
  EXPECT_TRUE(Same(maximized, VecI2(1000, 660 - 15)));
  create();
  App.monitorRects(full, work, normal, maximized);  // the window's display, as SDL describes it
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(App.window), &bounds), 0);
  EXPECT_TRUE(Same(full.max, VecI2(bounds.x + bounds.w, bounds.y + bounds.h)));
  App.windowed_frame = App.maximized_frame = {};
}

namespace {
// A clock moved by hand, the frames of a state and what happened, for the focus test.
ULong FocusNs = 0;
ULong FocusClock() { return FocusNs; }
Int FocusFrames = 0;
std::vector<Dbl> Deltas;

// SDL calls this from its timer; returning 0 cancels the timer, so focus comes back once.
Uint32 PushFocusGained(Uint32, void *) {
  XNTest::AppWindow::push(SDL_WINDOWEVENT_FOCUS_GAINED);
  return 0;
}
// No frame runs while inactive, so FocusUpdate could not end the pause; the timer does, after 20
// real milliseconds.
void LostFocus() {
  Events.push_back("deactivate");
  FocusNs += 10000000000ull;  // ten seconds pass while inactive
  SDL_AddTimer(20, PushFocusGained, nullptr);
}
Bool FocusUpdate() {
  Events.push_back("update");
  Deltas.push_back(Time.delta);
  FocusNs += 16000000;
  // The fourth update asks for the focus loss and the seventh ends the state, which leaves three
  // updates after the pause.
  if (++FocusFrames == 4) XNTest::AppWindow::push(SDL_WINDOWEVENT_FOCUS_LOST);
  return FocusFrames < 7;
}
void NoDraw() {}
}  // namespace

// Without APP_WORK_IN_BACKGROUND an inactive application runs no frame; the first delta after
// it is active again is the one before the pause. The editor applies the focus after pumping.
TEST_F(ActivationVariants, FocusLostPausesFramesAndTheDeltaIgnoresThePause) {
  TimeClass::Clock saved = TimeClass::SetClock(FocusClock);
  // Must follow SetClock, so that Time starts from the hand-moved clock.
  Time.create();
  create();
  Events.clear();
  Deltas.clear();
  FocusFrames = 0;
  App.activate = Activated;
  App.deactivate = LostFocus;
  State state{NoDraw, FocusUpdate, nullptr, nullptr};
  StateNext = &state;
  App.loop();
  // The state is a local, so it is shut and StateNext cleared before the test returns.
  ShutState();
  StateNext = nullptr;
  TimeClass::SetClock(saved);
  Time.create();  // on the real clock again
  EXPECT_EQ(Events, (std::vector<std::string>{"update", "update", "update", "update", "deactivate", "activate",
                                              "update", "update", "update"}));
  ASSERT_EQ(Deltas.size(), 7u);
  EXPECT_EQ(Deltas[4], Deltas[3]);  // the first frame after the pause keeps the delta
  // The bound lies between a 16 ms step and the ten-second pause, so a pause merely put off by one
  // frame would fail here.
  EXPECT_LT(Deltas[5], 1);
}

TEST_F(ActivationVariants, BackgroundAppRunsFramesWhileInactive) {
  create(APP_WORK_IN_BACKGROUND | APP_HIDDEN);
  Events.clear();
  // Starting from 0 keeps the single update below the fourth, which would push a focus loss.
  FocusFrames = 0;
  State state{NoDraw, FocusUpdate, nullptr, nullptr};
  StateNext = &state;
  App.update();
  EXPECT_FALSE(App.active);
  EXPECT_EQ(Events, std::vector<std::string>{"update"});
  ShutState();
  StateNext = nullptr;
}
