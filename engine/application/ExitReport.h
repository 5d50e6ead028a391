#pragma once
// The leak report at the end of the program. When the application asks for it (APP_MEMORY_LEAKS)
// and allocations are alive at the end of delete, the runtime's exit processing runs first
// (every global destructor, every exit function), so memory owned by globals is freed; what is
// still alive after that is reported as "<count> Memory Leak(s)" and the process ends with
// status 255; when nothing is left the process ends with status 0, as a clean end. The count is
// taken by an exit handler registered before any global exists, so it runs after all of them.
namespace XN {
// The last step of delete. Returns when nothing is to be reported; otherwise ends the process.
void ListMemoryLeaks();
// Registers the exit handler; called once, by the first static initialiser of the process.
void RegisterExitReport();
}  // namespace XN
