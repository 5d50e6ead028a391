#pragma once
// The main window's events. PumpMessages polls the channel between instances (Channel.h), then
// runs every event SDL has queued through WindowEvent, the one translator of events into
// application state: size and minimise/maximise (the pending resize), activation (the editor
// records it for the main loop to apply), close requests (ignored with APP_NO_CLOSE), exposure
// (draws while inactive), moves, dropped files (names collected between the drop's begin and
// complete, delivered to the drop callback at the cursor's position), device changes, the
// channel's frames (data blocks, raise, close) and the modal-loop timer's ticks. Main thread
// only.
#include "base/Types.h"

union SDL_Event;

namespace XN {
// Handles every queued event.
void PumpMessages();
// Waits up to 100 ms for an event, leaving it queued (the inactive application's pass).
void WaitMessage();
// The window procedure: one event.
void WindowEvent(const SDL_Event &event);
// The window's power row (PowerWatch.h): the system goes to sleep (true) or has woken up
// (false). After the resume the first frame delta leaves the sleep out (Time.skipUpdate); then
// the application's power callback, when set.
void WindowPower(Bool suspend);
// Starts the repeating timer whose ticks run a frame (Application::update) during a modal
// loop: an id, 0 when it could not start. StopModalTimer ends it (nothing for 0).
int StartModalTimer(int period_ms);
void StopModalTimer(int id);
// The event is a tick of that timer.
bool IsModalTick(const SDL_Event &event);
}  // namespace XN
