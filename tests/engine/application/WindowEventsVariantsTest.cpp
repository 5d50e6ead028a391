// The window's event translator, fed with events pushed onto SDL's queue.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "application/Application.h"
#include "application/MainWindow.h"
#include "application/State.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/GuiPointer.h"
#include "input/DeviceChange.h"
#include "memory/Memc.h"
#include "string/Str8.h"
#include "string/Utf8.h"
#include "support/AppWindow.h"
#include "support/StrText.h"

using namespace XN;

namespace {
Int Draws = 0;
void CountDraw() { Draws++; }
Bool KeepGoing() { return true; }
State Drawing{CountDraw, KeepGoing, nullptr, nullptr};

std::vector<std::vector<std::string>> Drops;
std::vector<GuiObj *> DropObjects;
std::vector<Vec2> DropPositions;
void Dropped(Memc<Str> &names, GuiObj *obj, const Vec2 &pos) {
  std::vector<std::string> list;
  for (Int i = 0; i < names.elms(); i++) list.push_back(XNTest::Chars(UTF8(names[i])));
  Drops.push_back(list);
  DropObjects.push_back(obj);
  DropPositions.push_back(pos);
}
GuiObj *const TheObject = reinterpret_cast<GuiObj *>(uintptr_t(0x1000));
GuiObj *FindTheObject(const Vec2 &) { return TheObject; }

Int DeviceChanges = 0;
void DeviceChanged() { DeviceChanges++; }

void PushDrop(Uint32 type, const char *file) {
  SDL_Event event = {};
  event.type = type;
  event.drop.file = file ? SDL_strdup(file) : nullptr;
  event.drop.windowID = SDL_GetWindowID(App.window);
  if (SDL_PushEvent(&event) != 1) SDL_free(event.drop.file);
}
void PushType(Uint32 type) {
  SDL_Event event = {};
  event.type = type;
  SDL_PushEvent(&event);
}

class WindowEventsVariants : public XNTest::AppWindow {
 protected:
  void TearDown() override {
    StateActive = nullptr;
    AppWindow::TearDown();
  }
  // The window with a display device and a state that counts its draws.
  void createDrawing(UInt flags) {
    create(flags);
    ASSERT_TRUE(D.create());
    StateActive = &Drawing;
    Draws = 0;
  }
};
}  // namespace

// A size change stores the client size as the pending resize, except while minimised or in
// full-screen mode; the editor draws at once while inactive (without 0x80).
TEST_F(WindowEventsVariants, SizeRow) {
  createDrawing(APP_RESIZABLE);
  SDL_SetWindowSize(App.window, 320, 200);
  PumpMessages();
  struct Case {
    Bool minimized, full_screen, active;
    UInt flags;
    Bool stored;
    Int draws;
  } cases[] = {
      {false, false, true, 0, true, 0},
      {true, false, true, 0, false, 0},
      {false, true, true, 0, false, 0},
      {false, false, false, 0, true, EditorBuild() ? 1 : 0},
      {false, false, false, APP_WORK_IN_BACKGROUND, true, 0},
  };
  for (const Case &c : cases) {
    App.window_minimized = c.minimized;
    D.fullScreen = c.full_screen;
    App.active = c.active;
    App.flag = c.flags;
    App.pending_resize = {-1, -1};
    Draws = 0;
    push(SDL_WINDOWEVENT_SIZE_CHANGED);
    PumpMessages();
    int w, h;
    SDL_GetWindowSizeInPixels(App.window, &w, &h);
    EXPECT_EQ(App.pending_resize.x, c.stored ? w : -1) << c.minimized << c.full_screen << c.active;
    EXPECT_EQ(App.pending_resize.y, c.stored ? h : -1);
    EXPECT_EQ(Draws, c.draws) << c.minimized << c.full_screen << c.active << c.flags;
  }
  D.fullScreen = false;
}

TEST_F(WindowEventsVariants, MinimisedAndMaximisedRows) {
  create();
  struct Case {
    SDL_WindowEventID id;
    Bool minimized, maximized;
  } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, true, false},
               {SDL_WINDOWEVENT_RESTORED, false, false},
               {SDL_WINDOWEVENT_MAXIMIZED, false, true},
               {SDL_WINDOWEVENT_MINIMIZED, true, false}};
  for (const Case &c : cases) {
    push(c.id);
    PumpMessages();
    EXPECT_EQ(App.window_minimized, c.minimized) << c.id;
    EXPECT_EQ(App.window_maximized, c.maximized) << c.id;
  }
}

// Focus changes the activation at once; the editor records it and its main loop applies it
// after pumping.
TEST_F(WindowEventsVariants, ActivationRow) {
  create();
  ASSERT_TRUE(App.active);
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  PumpMessages();
  EXPECT_EQ(App.active, EditorBuild());
  EXPECT_EQ(App.wanted_activation, EditorBuild() ? 0 : -1);
  App.setActive(false);
  App.wanted_activation = -1;
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  PumpMessages();
  EXPECT_EQ(App.active, !EditorBuild());
  EXPECT_EQ(App.wanted_activation, EditorBuild() ? 1 : -1);
  App.wanted_activation = -1;
}

// The window's close and the application's quit are close requests, ignored with 0x2.
TEST_F(WindowEventsVariants, CloseRows) {
  create();
  for (UInt flags : {0u, UInt(APP_NO_CLOSE)})
    for (Bool quit_event : {false, true}) {
      App.flag = flags;
      App.exit = false;
      if (quit_event) PushType(SDL_QUIT);
      else push(SDL_WINDOWEVENT_CLOSE);
      PumpMessages();
      EXPECT_EQ(App.exit, flags == 0) << flags << quit_event;
    }
}

// Exposure draws while inactive without 0x80; the tutorial also draws in a modal loop.
TEST_F(WindowEventsVariants, ExposureRow) {
  createDrawing(0);
  struct Case {
    Bool active;
    UInt flags;
    Byte modal;
    Int draws;
  } cases[] = {
      {true, 0, 0, 0},
      {false, 0, 0, 1},
      {false, APP_WORK_IN_BACKGROUND, 0, 0},
      {true, 0, 1, EditorBuild() ? 0 : 1},
  };
  for (const Case &c : cases) {
    App.active = c.active;
    App.flag = c.flags;
    App.modal = c.modal;
    Draws = 0;
    push(SDL_WINDOWEVENT_EXPOSED);
    PumpMessages();
    EXPECT_EQ(Draws, c.draws) << c.active << c.flags << Int(c.modal);
  }
  App.modal = 0;
}

// Names dropped between begin and complete reach the callback once, whole, with the object
// under the cursor and the cursor's screen position; a window made without a drop callback
// takes no files.
TEST_F(WindowEventsVariants, DroppedFiles) {
  Drops.clear();
  DropObjects.clear();
  DropPositions.clear();
  App.drop = Dropped;
  GuiObjFinder saved = GuiObjFinderSet(FindTheObject);
  createDrawing(0);
  std::string long_name = "/tmp/" + std::string(3000, 'n') + ".txt";
  PushDrop(SDL_DROPBEGIN, nullptr);
  PushDrop(SDL_DROPFILE, "/tmp/a b.txt");
  PushDrop(SDL_DROPFILE, "/tmp/zażółć.png");
  PushDrop(SDL_DROPFILE, long_name.c_str());
  PushDrop(SDL_DROPCOMPLETE, nullptr);
  PushDrop(SDL_DROPBEGIN, nullptr);
  PushDrop(SDL_DROPFILE, "/tmp/\xFF\xFE not UTF-8");  // reaches the callback without a crash
  PushDrop(SDL_DROPCOMPLETE, nullptr);
  PumpMessages();
  ASSERT_EQ(Drops.size(), 2u);
  EXPECT_EQ(Drops[0], (std::vector<std::string>{"/tmp/a b.txt", "/tmp/zażółć.png", long_name}));
  EXPECT_EQ(Drops[1].size(), 1u);
  EXPECT_EQ(DropObjects[0], TheObject);
  int x, y;
  SDL_GetMouseState(&x, &y);
  Vec2 expected = D.pixelToScreen(VecI2(x, y));
  EXPECT_EQ(DropPositions[0].x, expected.x);
  EXPECT_EQ(DropPositions[0].y, expected.y);
  GuiObjFinderSet(saved);

  App.windowDel();
  App.drop = nullptr;
  create();
  Drops.clear();
  PushDrop(SDL_DROPBEGIN, nullptr);
  PushDrop(SDL_DROPFILE, "/tmp/a.txt");
  PushDrop(SDL_DROPCOMPLETE, nullptr);
  PumpMessages();
  EXPECT_TRUE(Drops.empty());
}

TEST_F(WindowEventsVariants, DeviceChangesCallTheHook) {
  create();
  DeviceChanges = 0;
  DeviceChangeCall saved = DeviceChangeSet(DeviceChanged);
  for (Uint32 type : {SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED})
    PushType(type);
  PumpMessages();
  EXPECT_EQ(DeviceChanges, 4);
  EXPECT_EQ(DeviceChangeSet(saved), DeviceChanged);
}
