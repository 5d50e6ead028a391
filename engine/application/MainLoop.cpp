// The main loop: one pass per frame until the exit flag is set.
#include "application/Application.h"
#include "application/MainWindow.h"
#include "application/State.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "input/InputDevices.h"

namespace XN {
namespace {
void ApplyPendingResize() {
  VecI2 &size = App.pending_resize;
  if (size.x > 0 && size.y > 0) {
    D.mode(size.x, size.y, -1);
    size = {-1, -1};
  }
}

// The editor's window records activation; it is applied after pumping.
void ApplyWantedActivation() {
  if (App.wanted_activation < 0) return;
  Bool on = App.wanted_activation;
  App.wanted_activation = -1;
  App.setActive(on);
}
}  // namespace

void Application::loop() {
  if (EditorBuild()) {
    for (;;) {
      PumpMessages();
      ApplyWantedActivation();
      ApplyPendingResize();
      if (exit) return;
      in_frame = true;
      update();
      in_frame = false;
    }
  }
  PumpMessages();
  while (!exit) {
    ApplyPendingResize();
    in_frame = true;
    update();
    in_frame = false;
    PumpMessages();
  }
}

void Application::update() {
  if (active || flagged(APP_WORK_IN_BACKGROUND)) {
    Time.update();
    InputDevices.update();
    Renderer.update();
    D.fadeUpdate();
    calls.updateLocked();
    if (!UpdateState() || !DrawState()) exit = true;
  } else {
    WaitMessage();
    Time.skipUpdate(1);  // the first delta after the pause is not the pause
  }
  InputDevices.clear();
}
}  // namespace XN
