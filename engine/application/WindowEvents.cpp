// The window procedure: SDL's events as application state.
#include <SDL2/SDL.h>

#include "application/Application.h"
#include "application/Channel.h"
#include "application/MainWindow.h"
#include "application/State.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/GuiPointer.h"
#include "input/DeviceChange.h"
#include "input/InputEvents.h"
#include "memory/Memc.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// Names of the files of the drop in progress.
Memc<Str> DroppedNames;

// In an editor build a focus change is only recorded in wanted_activation; otherwise it takes
// effect at once through setActive.
void Focus(Bool on) {
  if (EditorBuild()) App.wanted_activation = on;
  else App.setActive(on);
}

void CloseRequest() {
  if (!App.flagged(APP_NO_CLOSE)) App.close();
}

Bool InactiveDraws() { return !App.active && !App.flagged(APP_WORK_IN_BACKGROUND); }

void SizeChanged() {
  // SDL marks a maximise or restore the program asks for at once and then sends no event for
  // it; the size change that follows carries it here.
  App.window_maximized = (SDL_GetWindowFlags(App.window) & SDL_WINDOW_MAXIMIZED) != 0;
  // The size is asked for in pixels, which can differ from SDL's window units on a high-density
  // display.
  VecI2 size{0, 0};
  SDL_GetWindowSizeInPixels(App.window, &size.x, &size.y);
  // The new size is only left as pending here, so several size events in a row leave just the last
  // one. A minimised or full-screen window leaves pending_resize as it was.
  if (!App.window_minimized && !D.fullScreen && D.created()) App.pending_resize = size;
  if (EditorBuild() && InactiveDraws()) DrawState();
}

void Moved() {
  // In an editor build window_pos keeps its last value while the window is maximised or full
  // screen, so the place of the normal window is not overwritten.
  if (EditorBuild() && (App.window_maximized || D.fullScreen)) return;
  App.window_pos = WindowRect(false, OwnWindow()).min;
}

void WindowChange(const SDL_WindowEvent &e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: SizeChanged(); break;
    case SDL_WINDOWEVENT_MINIMIZED:
      App.window_minimized = true;
      App.window_maximized = false;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      App.window_minimized = false;
      App.window_maximized = true;
      break;
    case SDL_WINDOWEVENT_RESTORED: App.window_minimized = App.window_maximized = false; break;
    case SDL_WINDOWEVENT_MOVED: Moved(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Focus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Focus(false); break;
    case SDL_WINDOWEVENT_CLOSE: CloseRequest(); break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (InactiveDraws() || (!EditorBuild() && App.inModalLoop())) DrawState();
      break;
  }
}

// The names collected since the drop began go to the drop callback, with the cursor's place.
void DropComplete() {
  // Without a callback, or with no file names collected, nothing is reported, but the list is
  // emptied in either case.
  if (App.drop && DroppedNames.elms()) {
    VecI2 pixel{0, 0};
    SDL_GetMouseState(&pixel.x, &pixel.y);
    Vec2 pos = D.pixelToScreen(pixel);
    App.drop(DroppedNames, GuiObjAt(pos), pos);
    if (!D.fullScreen && !App.flagged(APP_WORK_IN_BACKGROUND)) DrawState();
  }
  DroppedNames.del();
}

// The event carries a heap-held payload in data1 and the sender's process number in data2. Every
// code, an unknown one included, reaches ChannelEventFree, so the receive callback must copy
// whatever it wants to keep.
void ChannelFrame(const SDL_UserEvent &e) {
  Memc<Byte> &payload = *static_cast<Memc<Byte> *>(e.data1);
  UInt sender = UInt(reinterpret_cast<uintptr_t>(e.data2));
  switch (e.code) {
    case CHANNEL_DATA:
      if (App.receive_data) App.receive_data(payload.data(), payload.elms(), SysWindow{nullptr, sender});
      break;
    case CHANNEL_RAISE: App.windowActivate(OwnWindow()); break;
    case CHANNEL_CLOSE: CloseRequest(); break;
  }
  ChannelEventFree(e.data1);
}
}  // namespace

void WindowPower(Bool suspend) {
  // Done on resume only, and before the program's power callback runs.
  if (!suspend) Time.skipUpdate(1);
  if (App.power) App.power(suspend);
}

void WindowEvent(const SDL_Event &event) {
  // Input sees each event first, before the window state below changes.
  InputEvent(event);
  switch (event.type) {
    case SDL_WINDOWEVENT: WindowChange(event.window); return;
    case SDL_QUIT: CloseRequest(); return;
    case SDL_DROPBEGIN: DroppedNames.del(); return;
    case SDL_DROPFILE:
      if (event.drop.file) DroppedNames.add(FromUTF8(event.drop.file));
      // SDL hands over ownership of the dropped string, so it is freed here once converted;
      // SDL_free accepts null.
      SDL_free(event.drop.file);
      return;
    // Dropped text is not used, but its string still has to be freed.
    case SDL_DROPTEXT: SDL_free(event.drop.file); return;
    case SDL_DROPCOMPLETE: DropComplete(); return;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      DeviceChangeRun();
      return;
  }
  // The channel's event type comes from a call, not a constant, so it cannot be a case label
  // above.
  if (event.type == ChannelEventType()) ChannelFrame(event.user);
  else if (IsModalTick(event)) {
    // A tick runs a whole application update from inside event handling; one still queued after
    // the modal loop has ended does nothing.
    if (App.timer_id && App.inModalLoop()) App.update();
  }
}
}  // namespace XN
