// Activation, modal loops and the stay-awake mode of the application.
#include <SDL2/SDL.h>

#include "application/Application.h"
#include "application/MainWindow.h"
#include "application/PowerWatch.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/InputDevices.h"

namespace XN {
namespace {
constexpr int ModalTimerPeriod = 10;  // ms

void StartModalFrames() {
  Time.skipUpdate(1);
  App.timer_id = StartModalTimer(ModalTimerPeriod);
}

void StopModalFrames() {
  StopModalTimer(App.timer_id);
  App.timer_id = 0;
}
}  // namespace

void Application::close() {
  if (quit) quit();
  else exit = true;
}

void Application::setActive(Bool on) {
  if (active == on) return;
  active = on;
  activationChanged(on);
}

// What follows a change of active: the full-screen mode of a window, stay-awake, the timer,
// the input devices and the program's callbacks.
void Application::activationChanged(Bool on) {
  if (D.fullScreen && flagged(APP_FULL_SCREEN_WINDOW) && window) {
    if (on) {
      D.changeScreenMode(true);
      SDL_RestoreWindow(window);
    } else {
      SDL_MinimizeWindow(window);
      D.changeScreenMode(false);
    }
  }
  if (Byte mode = stay_awake) {
    stay_awake = 0;
    stayAwake(mode);
  }
  Time.skipUpdate(1);
  InputDevices.acquire(on);
  if (activation_armed)
    if (void (*callback)() = on ? activate : deactivate) callback();
  activation_armed = true;
}

void Application::setModalLoop(Bool on) {
  if (on == inModalLoop()) return;
  if (EditorBuild()) {
    // 1 entered while inactive, 2 entered while active, 3 entered with the timer.
    if (on) {
      if (flagged(APP_MODAL_TIMER)) {
        modal = 3;
        StartModalFrames();
      } else {
        modal = active ? 2 : 1;
        if (modal == 2) setActive(false);
      }
    } else {
      Byte entered = modal;
      modal = 0;
      if (entered == 2) setActive(true);
      else if (entered == 3) StopModalFrames();
    }
    return;
  }
  modal = on;
  if (flagged(APP_MODAL_TIMER)) {
    if (on) StartModalFrames();
    else StopModalFrames();
  } else if (on) {
    active_before_modal = active;
    if (active) {
      active = false;
      activationChanged(false);
    }
  } else {
    setActive(active_before_modal);
  }
}

// SDL has one switch, the screen saver: while it is off neither the display nor the system
// goes to sleep. Mode 2 holds it while the application is active or runs in the background;
// mode 1 (keep the system awake) holds it always, as that is the only way SDL keeps the system
// from sleeping. Any mode but 0 also holds logind's sleep lock, which refuses suspends
// (PowerWatch.h).
void Application::stayAwake(Byte mode) {
  if (mode == stay_awake) return;
  stay_awake = mode;
  Bool hold = mode == 2 ? active || flagged(APP_WORK_IN_BACKGROUND) : mode != 0;
  if (hold) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
  PowerHoldSleep(mode != 0);
}
}  // namespace XN
