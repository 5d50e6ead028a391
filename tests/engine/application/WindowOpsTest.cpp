// Window operations on the own window (offscreen without a window system), on another
// instance's window, and under a real X server (the suite WindowX11, run under Xvfb).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "application/Application.h"
#include "application/Channel.h"
#include "application/MainWindow.h"
#include "application/SdlStart.h"
#include "application/State.h"
#include "application/SysWindow.h"
#include "graphics/Display.h"
#include "thread/ThreadId.h"
#include "string/Str8.h"
#include "string/Utf8.h"
#include "support/AppWindow.h"
#include "support/ExactText.h"
#include "support/StrText.h"

using namespace XN;

namespace {
std::string Utf8Of(const Str &text) { return XNTest::Chars(UTF8(text)); }

Int ReceivedSize = -2;
SysWindow ReceivedFrom;
std::string ReceivedBytes;
void Receive(CPtr data, Int size, SysWindow sender) {
  ReceivedSize = size;
  ReceivedFrom = sender;
  ReceivedBytes.assign(static_cast<const char *>(data) ? static_cast<const char *>(data) : "", size_t(size));
}

class WindowOps : public XNTest::AppWindow {};

// Pumps events until the condition holds or two seconds have passed; a window system answers
// requests with events.
template <typename Condition> Bool PumpUntil(Condition condition) {
  for (int i = 0; i < 200; i++) {
    PumpMessages();
    if (condition()) return true;
    SDL_Delay(10);
  }
  return false;
}

class WindowX11 : public XNTest::AppWindowX11 {};

void NoFrameDraw() {}
Bool LastFrame() { return false; }

// A display device that asks for a window SDL cannot make.
struct ImpossibleWindow : DisplayDriver {
  UInt prepareWindow() override { return SDL_WINDOW_OPENGL | SDL_WINDOW_VULKAN; }
};
}  // namespace

TEST_F(WindowOps, TitleSizePositionAndRectangles) {
  create(APP_RESIZABLE);
  SysWindow own = OwnWindow();
  ASSERT_TRUE(own);
  EXPECT_EQ(own.sdl, App.window);
  EXPECT_EQ(ProcessWindow(UInt(getpid())), own);
  EXPECT_EQ(WindowProcess(own), UInt(getpid()));
  EXPECT_EQ(Utf8Of(WindowGetText(own)), "Kelvor test");
  WindowSetText(u"Zażółć gęślą jaźń", own);
  EXPECT_STREQ(SDL_GetWindowTitle(App.window), "Zażółć gęślą jaźń");
  EXPECT_EQ(Utf8Of(WindowGetText(own)), "Zażółć gęślą jaźń");

  WindowSize(300, 200, true, own);
  int w, h;
  SDL_GetWindowSize(App.window, &w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  WindowPos(40, 50, own);
  WindowMove(5, -10, own);
  RectI client = WindowRect(true, own), outer = WindowRect(false, own);
  EXPECT_EQ(outer.min.x, 45);
  EXPECT_EQ(outer.min.y, 40);
  EXPECT_EQ(client.max.x - client.min.x, 300);
  EXPECT_EQ(client.max.y - client.min.y, 200);
  EXPECT_LE(outer.min.x, client.min.x);
  EXPECT_GE(outer.max.y, client.max.y);
  EXPECT_FALSE(WindowParent(own));
  EXPECT_EQ(WindowParentTop(own), own);
}

// Another instance's window takes only what the channel carries; a null window nothing.
TEST_F(WindowOps, WindowsWithoutOwnSdlWindow) {
  create();
  UInt gone = 0x7FFFFFF0;  // no process listens there
  EXPECT_FALSE(ProcessWindow(gone));
  EXPECT_FALSE(ProcessWindow(0));
  EXPECT_EQ(WindowProcess(SysWindow{}), 0u);
  for (SysWindow window : {SysWindow{}, SysWindow{nullptr, gone}}) {
    EXPECT_EQ(Utf8Of(WindowGetText(window)), "");
    RectI rect = WindowRect(false, window);
    EXPECT_EQ(rect.max.x - rect.min.x, 0);
    EXPECT_FALSE(WindowMinimized(window));
    EXPECT_FALSE(WindowMaximized(window));
    EXPECT_FALSE(WindowSendData("x", 1, window));
    EXPECT_FALSE(App.windowActivate(window));
    WindowMove(10, 10, window);
    WindowSetText(u"none", window);
    WindowClose(window);
  }
  PumpMessages();
  EXPECT_FALSE(App.exit);
}

// The own window names the thread that made it; another instance's window the main thread of
// its process (this process listens on the channel like any instance), whose id is the process
// id; a null window, a window deleted since and an instance that does not listen none.
TEST_F(WindowOps, ThreadThatCreatedTheWindow) {
  EXPECT_EQ(WindowThreadID(OwnWindow()), 0u);
  create();
  SysWindow own = OwnWindow();
  EXPECT_EQ(WindowThreadID(own), GetThreadId());
  ASSERT_TRUE(ChannelListening(UInt(getpid())));
  EXPECT_EQ(WindowThreadID(SysWindow{nullptr, UInt(getpid())}), UInt(getpid()));
  EXPECT_EQ(WindowThreadID(SysWindow{nullptr, 0x7FFFFFF0}), 0u);
  EXPECT_EQ(WindowThreadID(SysWindow{}), 0u);
  App.windowDel();
  EXPECT_EQ(WindowThreadID(own), 0u);
  EXPECT_EQ(WindowThreadID(SysWindow{nullptr, UInt(getpid())}), 0u);
}

TEST_F(WindowOps, SendDataToTheOwnWindow) {
  App.receive_data = Receive;
  create();
  ReceivedSize = -2;
  EXPECT_TRUE(WindowSendData("abc", 3, OwnWindow()));
  EXPECT_EQ(ReceivedSize, 3);
  EXPECT_EQ(ReceivedBytes, "abc");
  EXPECT_EQ(ReceivedFrom, OwnWindow());
  EXPECT_TRUE(WindowSendData(nullptr, 0, OwnWindow()));
  EXPECT_EQ(ReceivedSize, 0);
  ReceivedSize = -2;
  EXPECT_FALSE(WindowSendData("abc", -1, OwnWindow()));  // a negative size sends nothing
  EXPECT_EQ(ReceivedSize, -2);
}

// Each frame from another instance frees its room once the window has handled it: more frames
// than the channel may hold at once all come, one per pump.
TEST_F(WindowOps, ChannelFramesFreeTheirRoom) {
  create();
  ASSERT_TRUE(ChannelListening(UInt(getpid())));
  App.receive_data = [](CPtr, Int, SysWindow) { ReceivedSize++; };
  ReceivedSize = 0;
  for (Int i = 0; i < ChannelLimits().frames + 8; i++) {
    ASSERT_TRUE(ChannelSend(UInt(getpid()), CHANNEL_DATA, "x", 1)) << i;
    ASSERT_TRUE(PumpUntil([&] { return ReceivedSize == i + 1; })) << i;
  }
}

// The own window's close goes through its events, with their rule for 0x2.
TEST_F(WindowOps, CloseIsARequest) {
  create();
  WindowClose(OwnWindow());
  EXPECT_FALSE(App.exit);
  PumpMessages();
  EXPECT_TRUE(App.exit);
  App.exit = false;
  App.flag = APP_NO_CLOSE;
  WindowClose(OwnWindow());
  PumpMessages();
  EXPECT_FALSE(App.exit);
}

// The icon surface is the application's until the window is deleted; a new one replaces it.
TEST_F(WindowOps, IconIsKeptAndReplaced) {
  App.icon(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_BGRA32));
  create();
  App.icon(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_BGRA32));
  App.icon(nullptr);
  App.icon(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_BGRA32));
}

TEST(WindowProgress, ValueOf1024) {
  struct Case {
    Flt progress;
    Int value;
  } cases[] = {{0, 0},       {0.5f, 512},  {1, 1024},         {1.25f, 1024},
               {-0.5f, 0},   {0.0004f, 0}, {0.0005f, 1},      {0.9996f, 1024},
               {std::numeric_limits<Flt>::quiet_NaN(), 0},    {std::numeric_limits<Flt>::infinity(), 1024}};
  for (const Case &c : cases) EXPECT_EQ(TaskbarProgressValue(c.progress), c.value) << c.progress;
  WindowProgress(0.5f, OwnWindow());  // no taskbar: nothing happens
  WindowProgressNone(OwnWindow());
}

TEST(WindowCreateDeathTest, FailureStopsWithItsText) {
  EXPECT_EXIT(
      {
        setenv("XN_NO_MESSAGEBOX", "1", 1);
        App.language = 9;
        SdlStart();
        static ImpossibleWindow driver;
        D.use(&driver);
        App.windowCreate();
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Can't create window"));
}

TEST_F(WindowX11, OperationsSeenThroughSdl) {
  create(APP_RESIZABLE | APP_MINIMIZABLE | APP_MAXIMIZABLE);
  SysWindow own = OwnWindow();
  EXPECT_STREQ(SDL_GetWindowTitle(App.window), "Kelvor test");
  WindowSetText(u"Tytuł ż", own);
  EXPECT_STREQ(SDL_GetWindowTitle(App.window), "Tytuł ż");
  App.windowAlpha(128, own);
  float opacity = 0;
  EXPECT_EQ(SDL_GetWindowOpacity(App.window, &opacity), 0);
  EXPECT_NEAR(opacity, 128 / 255.0f, 1e-3f);
  App.windowAlpha(255, own);
  SDL_GetWindowOpacity(App.window, &opacity);
  EXPECT_EQ(opacity, 1.0f);

  WindowSize(320, 240, true, own);
  EXPECT_TRUE(PumpUntil([&] {
    RectI r = WindowRect(true, own);
    return r.max.x - r.min.x == 320 && r.max.y - r.min.y == 240;
  }));
  WindowPos(60, 70, own);
  EXPECT_TRUE(PumpUntil([&] { return WindowRect(false, own).min.x == 60 && WindowRect(false, own).min.y == 70; }));

  WindowMinimize(false, own);
  EXPECT_TRUE(PumpUntil([&] { return WindowMinimized(own) && App.minimized(); }));
  WindowReset(true, own);
  EXPECT_TRUE(PumpUntil([&] { return !WindowMinimized(own) && !App.minimized(); }));
  WindowToggle(false, own);
  EXPECT_TRUE(PumpUntil([&] { return WindowMaximized(own) && App.maximized(); }));
  WindowToggle(false, own);
  EXPECT_TRUE(PumpUntil([&] { return !WindowMaximized(own) && !App.maximized(); }));
  WindowHide(own);
  EXPECT_TRUE(SDL_GetWindowFlags(App.window) & SDL_WINDOW_HIDDEN);
  WindowShow(own);
  EXPECT_FALSE(SDL_GetWindowFlags(App.window) & SDL_WINDOW_HIDDEN);
}

// A resize from outside reaches the display's mode through the pending resize that the main
// loop applies.
TEST_F(WindowX11, OutsideResizeReachesTheDisplay) {
  create(APP_RESIZABLE | APP_WORK_IN_BACKGROUND);
  ASSERT_TRUE(D.create());
  SDL_SetWindowSize(App.window, 352, 288);
  EXPECT_TRUE(PumpUntil([] { return App.pending_resize.x == 352 && App.pending_resize.y == 288; }));
  State one_frame{NoFrameDraw, LastFrame, nullptr, nullptr};
  StateNext = &one_frame;
  App.loop();
  ShutState();
  StateNext = nullptr;
  EXPECT_EQ(D.windowW, 352);
  EXPECT_EQ(D.windowH, 288);
}
