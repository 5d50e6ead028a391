#pragma once
// The taskbar progress of the window operations (SysWindow.h) on a freedesktop.org desktop: docks
// and task managers that follow the launcher-entry interface (KDE Plasma's, Dash to Dock, Plank
// and others) show a progress bar and an urgent mark on the program's launcher. Each change is
// the signal com.canonical.Unity.LauncherEntry.Update (app_uri, properties), sent on the session
// bus from the object /com/canonical/unity/launcherentry/<process id>: app_uri is
// "application://" + the executable's file name + ".desktop", the desktop entry the launcher
// knows the program by; the properties are "progress" (a double from 0 to 1), "progress-visible"
// and "urgent" (booleans), all three in every signal.
//
// The session bus is joined at the first progress call on the own window (DBusLink.h), and
// joined again when it went away; without one the calls do nothing, and the log says so once in
// the window's life. Another instance's window gets nothing: the channel carries no progress.
// Main thread only, like the window operations.
#include "base/Types.h"

namespace XN {
enum LAUNCHER_STATE : Byte {
  LAUNCHER_NORMAL,
  LAUNCHER_ERROR,
  LAUNCHER_PAUSED,
  LAUNCHER_NONE,
  LAUNCHER_INDETERMINATE,
};

struct LauncherProgress {
  Dbl progress = 0;
  Bool visible = false, urgent = false;
};

// What the launcher shows for a state and progress. Normal, error and paused show the progress
// as TaskbarProgressValue gives it (of 1024; 1.0 is full), error marked urgent, paused as normal
// (launchers have no paused look); a NaN progress shows no bar (an error stays urgent). None
// shows nothing; indeterminate, for which launchers have no look either, an empty bar.
LauncherProgress LauncherProgressOf(LAUNCHER_STATE state, Flt progress);
// The window's end (windowDel): a progress or urgent mark still shown is hidden and the session
// bus left.
void LauncherEntryEnd();
}  // namespace XN
