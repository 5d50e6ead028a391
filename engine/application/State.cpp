#include "application/State.h"

#include "application/Application.h"
#include "cache/GlobalCaches.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "graphics/DisplayModeError.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "gui/GuiOverlay.h"
#include "input/Mouse.h"
#include "physics/Physics.h"
#include "sound/Sound.h"
#include "thread/SyncEvent.h"
#include "thread/Thread.h"
#include "world/WorldShell.h"

namespace XN {
State *StateNext = nullptr;
State *StateActive = nullptr;
std::atomic<Bool> FrameFlipOk{true};

namespace {
// The frame-sync thread and its two hand-over events: frame ready (main thread to sync thread)
// and lock taken (sync thread to main thread).
Thread FrameSync;
SyncEvent FrameReady, LockTaken;

Bool FrameSyncBody(Thread &thread) {
  if (!FrameReady.wait()) return false;
  while (!thread.wantStop()) {
    D.lock.on();
    LockTaken.on();
    FrameFlipOk = D.flip();
    D.lock.off();
    if (!FrameReady.wait()) return false;
  }
  return false;
}

// Presents the frame drawn under the display lock (held is true while this thread holds it),
// or repairs the device after a failed present.
void Present(Bool &held) {
  if (!FrameFlipOk) {
    // The previous present failed: this frame is not presented, the device is reset instead.
  } else if (FrameSync.active()) {
    D.lock.off();
    held = false;
    FrameReady.on();
    LockTaken.wait();
    // The sync thread stores its result while presenting; a result not stored yet is acted on
    // by the next frame.
  } else {
    FrameFlipOk = D.flip();
    if (Renderer.measure) D.finish();
  }
  if (!FrameFlipOk) {
    FrameFlipOk = true;
    SyncLocker locker(D.lock);  // never reset while the sync thread presents
    if (Int result = D.reset()) DisplayModeError(result, result);
  }
}
}  // namespace

void State::set(Flt fade_time, Bool capture_now) {
  if (this == StateNext) return;
  StateNext = this;
  D.setFade(fade_time, capture_now);
}

void State::setNoFade() { StateNext = this; }

Bool UpdateState() {
  if (StateNext != StateActive) {
    if (StateActive && StateActive->leave) StateActive->leave();
    StateActive = StateNext;  // read after leave, which may choose another state
    if (!StateActive) return false;
    if (StateActive->enter && !StateActive->enter()) return false;
    Time.stateTime = 0;
    Time.skipUpdate(1);
    D.clearRenderTargetPool(1);
  }
  if (!StateActive || !StateActive->update) return false;
  DelayedCachesUpdate();
  Physics.simulateSteps();
  Dbl start = Time.curTime();
  Bool result = StateActive->update();
  SoundThreadWake();
  Time.updateDuration = Flt(Time.curTime() - start);
  return result;
}

Bool DrawState() { return DrawFrame(StateActive ? StateActive->draw : nullptr); }

Bool DrawFrame(void (*draw)()) {
  if (App.minimized()) return true;
  if (D.fullScreen && !App.active) return true;
  if (!D.ready) return true;
  if (!draw) return false;
  // The editor's VR interface takes its step once a frame; while it is active the renderer
  // draws the 3-D view into its image and its output reaches the window after the state's draw.
  Bool vr = false;
  if (EditorBuild()) {
    VR.frame();
    vr = VR.active();
  }
  // The editor's state draws into the targets the renderer has current. A stereo frame draws
  // into targets of its own, which reach the screen through the stereo output; the screen fade
  // then covers the finished picture instead of one eye's source.
  Bool targets = !EditorBuild(), stereo = targets && D.stereo();
  if (targets) Renderer.setTargets(stereo);
  D.lock.on();
  Bool held = true;
  if (Renderer.measure) D.finish();
  Dbl start = Time.curTime();
  if (stereo) Renderer.bindTargets();
  D.viewRect(nullptr);
  draw();
  if (vr) VR.draw();
  if (D.stereo()) Renderer.used().stereoOutput();
  D.viewRect(nullptr);
  Physics.simulateSteps();
  if (!stereo) D.fadeDraw();
  GuiDrawOverlay();
  Mouse.draw();
  if (targets) {
    Renderer.endFrame();
    Renderer.releaseTargets();
  }
  if (stereo) D.fadeDraw();
  Dbl gpu_start = 0;
  if (Renderer.measure) {
    D.finish();
    gpu_start = Time.curTime();
  }
  Present(held);
  // A head-mounted display ends its frame after the present.
  if (targets) VR.endFrame();
  Time.drawDuration = Flt(Time.curTime() - start);
  if (Renderer.measure) {
    Renderer.measuredFrames++;
    Renderer.gpuWait += Time.curTime() - gpu_start;
  }
  Physics.simulateSteps();
  if (held) D.lock.off();
  return true;
}

void ShutState() {
  if (StateActive && StateActive->leave) StateActive->leave();
  StateActive = nullptr;
  if (FrameSync.created()) {
    FrameSync.stop();
    FrameReady.on();
    FrameSync.del();
  }
}

void FrameSyncThreadStart() {
  if (!D.presentsOffThread()) return;
  FrameReady.off();
  LockTaken.off();
  FrameSync.create(FrameSyncBody, nullptr, 2);
}

void CachesDelayRemoveNow() {
  WorldShell.delayRemoveNow();
  DelayedCachesRemoveNow();
}
}  // namespace XN
