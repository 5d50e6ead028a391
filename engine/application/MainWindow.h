#pragma once
// The main window's event handling: PumpMessages runs every event SDL has queued through the
// window procedure (WindowEvent), which turns them into application state. So far it handles
// close requests (ignored with APP_NO_CLOSE), focus (activation; the editor records it for the
// main loop to apply) and the modal-loop timer's ticks. Main thread only.
union SDL_Event;

namespace XN {
// Handles every queued event.
void PumpMessages();
// Waits up to 100 ms for an event, leaving it queued (the inactive application's pass).
void WaitMessage();
// The window procedure: one event.
void WindowEvent(const SDL_Event &event);
// Starts the repeating timer whose ticks run a frame (Application::update) during a modal
// loop: an id, 0 when it could not start. StopModalTimer ends it (nothing for 0).
int StartModalTimer(int period_ms);
void StopModalTimer(int id);
}  // namespace XN
