#pragma once
// Application states: a program's per-frame behaviour as a record of four callbacks, and the
// frame steps the main loop runs with them. The engine keeps the running state (StateActive)
// and the state to run (StateNext); UpdateState switches between them at the start of a frame,
// runs the caches' delayed unload, the physics steps and the state's update; DrawState draws
// the state under the display lock and presents the frame, on the frame-sync thread when the
// display can present off the main thread (so the next update overlaps the present).
//
// Threads: everything runs on the main thread except the frame-sync thread's present.
// FrameFlipOk is written by that thread under the display lock and read by the main thread.
#include <atomic>

#include "base/Types.h"

namespace XN {
struct State {
  void (*draw)();     // draws the frame
  Bool (*update)();   // false ends the main loop
  Bool (*enter)();    // may be null; false ends the main loop (the state is already active)
  void (*leave)();    // may be null

  // Makes this record StateNext and starts a screen fade of fade_time seconds (0 or less stops
  // any fade); capture_now takes the fade image from the current frame at once, otherwise from
  // the frame the next DrawState draws. Nothing when the record already is StateNext.
  void set(Flt fade_time, Bool capture_now);
  // Makes this record StateNext without a fade.
  void setNoFade();
};

// The state to run; starts at the program's StateMain (set by the entry point).
extern State *StateNext;
// The running state; null before the first UpdateState and after ShutState.
extern State *StateActive;
// The result of the last present; a failed present is repaired by a display reset at the next
// DrawState.
extern std::atomic<Bool> FrameFlipOk;

// Switches to StateNext when it differs (leave of the old state, enter of the new one, the
// state time restarts), then runs the delayed unload of the caches, the physics steps and the
// state's update. False ends the main loop: a null StateNext, a false enter, a state without
// update, or update's false.
Bool UpdateState();
// Draws and presents the frame. True without drawing while the window is minimised, while the
// application is inactive in full-screen mode, or while the display is not ready; false when
// the active state has no draw callback (the main loop ends). A reset after a failed present
// that fails too stops the program (DisplayModeError).
Bool DrawState();
// DrawState with draw in place of the active state's callback, for a frame drawn outside the
// main loop (a program's picture shown while its start-up still works). False when draw is null.
Bool DrawFrame(void (*draw)());
// Leaves the active state (StateActive becomes null) and ends the frame-sync thread.
void ShutState();
// Starts the frame-sync thread at the highest priority, when the display presents off the main
// thread; nothing otherwise (the main thread presents in DrawState).
void FrameSyncThreadStart();
// The world's step, then the immediate delayed removal of every cache of the per-frame unload.
void CachesDelayRemoveNow();
}  // namespace XN
