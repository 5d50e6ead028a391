#pragma once
// The system's sleep as the main window sees it, through logind (org.freedesktop.login1) on the
// system bus (DBusLink.h; DBUS_SYSTEM_BUS_ADDRESS points it at another bus):
// - the signal PrepareForSleep(true) before a suspend or hibernation and PrepareForSleep(false)
//   after the resume, taken only from the owner of logind's name, reach the window's power row
//   (WindowPower, MainWindow.h) as a suspend and a resume;
// - while the application wants to stay awake (a stay-awake mode other than 0), it holds a
//   logind inhibitor lock of the kind "sleep" in the mode "block", so logind refuses suspends
//   asked for meanwhile, as the window refuses suspend queries on other systems. The lock is
//   asked for without waiting; logind's answer is taken in a later pump.
//
// The application's pre-create step starts the watch and its delete step ends it; without a
// system bus, or when the bus refuses the subscription, nothing is watched or held, and the log
// says so once a watch. PowerPoll runs in PumpMessages. Main thread only.
#include "base/Types.h"

namespace XN {
void PowerWatchStart();
void PowerWatchStop();
// Subscribed to logind's signals.
Bool PowerWatching();
// Delivers the signals that came, takes logind's answer to a lock request.
void PowerPoll();
// Holds the sleep lock (asking logind for it when there is none and none is asked for) or lets
// it go; the stay-awake mode calls it. A lock that comes while the application's stay-awake mode
// is 0 is let go at once.
void PowerHoldSleep(Bool hold);
// The lock is held (logind gave it).
Bool PowerSleepHeld();
}  // namespace XN
