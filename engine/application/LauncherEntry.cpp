// The window operations' taskbar progress as launcher-entry signals on the session bus.
#include "application/LauncherEntry.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <cmath>

#include "application/Application.h"
#include "services/Log.h"
#include "application/SysWindow.h"
#include "platform/DBusLink.h"
#include "platform/PathSplit.h"
#include "string/Concat.h"
#include "string/Str.h"
#include "string/Utf8.h"

namespace XN {
namespace {
DBusLink SessionBus;
// A failed attempt is remembered, so the bus is not tried again at every progress change and the
// reason is logged once.
Bool SessionTried = false, NoBusLogged = false;
Bool LauncherShows = false;  // the last signal showed a bar or an urgent mark

// The session bus, joined at the first call and again when it went away; null without one.
DBusConnection *Session() {
  // A lost connection is closed and SessionTried cleared, so the block below joins the bus again
  // within the same call.
  if (SessionBus.opened() && !SessionBus.connected()) {
    SessionBus.close();
    SessionTried = false;
  }
  if (!SessionTried) {
    SessionTried = true;
    if (!SessionBus.open(DBUS_SESSION) && !NoBusLogged) {
      NoBusLogged = true;
      LogLine(Str("Taskbar progress is not shown: ") + SessionBus.error());
    }
  }
  return SessionBus.connection();
}

// Adds one key with its variant to the open dictionary. The containers must be closed in the
// reverse order of opening, and value must point to storage of exactly the D-Bus type named by
// type and signature.
void AppendEntry(DBusMessageIter &dict, CChar8 *key, int type, CChar8 *signature, const void *value) {
  DBusMessageIter entry, variant;
  dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  // libdbus takes the address of the string pointer, not the string itself.
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
  dbus_message_iter_append_basic(&variant, type, value);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(&dict, &entry);
}

// Each signal carries all three properties, so a receiver needs nothing from earlier ones.
void Send(DBusConnection *bus, const LauncherProgress &shown) {
  Str8 path = "/com/canonical/unity/launcherentry/";
  // The process id keeps the object paths of several running instances apart.
  path += UInt(getpid());
  Str8 uri = Str8("application://") + UTF8(PathBaseName(App.exe_path)) + ".desktop";
  DBusMessage *message = dbus_message_new_signal(path, "com.canonical.Unity.LauncherEntry", "Update");
  if (!message) return;
  DBusMessageIter args, dict;
  dbus_message_iter_init_append(message, &args);
  CChar8 *uri_text = uri;
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &uri_text);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
  // libdbus reads a boolean as a 32-bit dbus_bool_t, so the flags are copied into variables of
  // that type before their addresses are passed.
  dbus_bool_t visible = shown.visible, urgent = shown.urgent;
  AppendEntry(dict, "progress", DBUS_TYPE_DOUBLE, "d", &shown.progress);
  AppendEntry(dict, "progress-visible", DBUS_TYPE_BOOLEAN, "b", &visible);
  AppendEntry(dict, "urgent", DBUS_TYPE_BOOLEAN, "b", &urgent);
  dbus_message_iter_close_container(&args, &dict);
  // Sending only queues the message; the flush writes it out without relying on a main loop to do
  // so.
  if (dbus_connection_send(bus, message, nullptr)) dbus_connection_flush(bus);
  dbus_message_unref(message);
  LauncherShows = shown.visible || shown.urgent;
}

void Show(LAUNCHER_STATE state, Flt progress, SysWindow window) {
  // Without an SDL window nothing is sent, and the bus is not even joined.
  if (!window.sdl) return;
  if (DBusConnection *bus = Session()) Send(bus, LauncherProgressOf(state, progress));
}
}  // namespace

LauncherProgress LauncherProgressOf(LAUNCHER_STATE state, Flt progress) {
  LauncherProgress shown;
  switch (state) {
    case LAUNCHER_NORMAL:
    case LAUNCHER_ERROR:
    case LAUNCHER_PAUSED:
      // NaN hides the bar, yet in the error state the urgent mark is still set below.
      shown.visible = !std::isnan(progress);
      // Progress is rounded to steps of 1/1024 first: 0.3 becomes 307 and is sent as about 0.2998.
      if (shown.visible) shown.progress = TaskbarProgressValue(progress) / 1024.0;
      shown.urgent = state == LAUNCHER_ERROR;
      break;
    case LAUNCHER_INDETERMINATE: shown.visible = true; break;
    case LAUNCHER_NONE: break;
  }
  return shown;
}

void LauncherEntryEnd() {
  // Clears a bar or urgent mark still showing. It takes the open connection directly, because
  // Session could join the bus anew just to shut down.
  if (LauncherShows && SessionBus.connected()) Send(SessionBus.connection(), LauncherProgress());
  LauncherShows = false;
  SessionBus.close();
  // A later window operation may then try the bus again and log a new failure.
  SessionTried = NoBusLogged = false;
}

void WindowProgress(Flt progress, SysWindow window) { Show(LAUNCHER_NORMAL, progress, window); }
void WindowProgressError(Flt progress, SysWindow window) { Show(LAUNCHER_ERROR, progress, window); }
void WindowProgressPaused(Flt progress, SysWindow window) { Show(LAUNCHER_PAUSED, progress, window); }
void WindowProgressNone(SysWindow window) { Show(LAUNCHER_NONE, 0, window); }
void WindowProgressIndeterminate(SysWindow window) { Show(LAUNCHER_INDETERMINATE, 0, window); }

Int TaskbarProgressValue(Flt progress) {
  if (!(progress > 0)) return 0;  // NaN too
  // Handling the upper end before the multiplication keeps huge or infinite values out of the
  // conversion to Int, which could not hold them.
  if (progress >= 1) return 1024;
  // Adding a half rounds to the nearest step: 0.3 gives 307.7, cut to 307.
  return Int(progress * 1024 + 0.5f);
}
}  // namespace XN
