// logind's sleep signals and inhibitor lock over the system bus, polled by the main thread.
#include "application/PowerWatch.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include "application/Application.h"
#include "services/Log.h"
#include "application/MainWindow.h"
#include "platform/DBusLink.h"
#include "string/Concat.h"
#include "string/Str.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr CChar8 Login[] = "org.freedesktop.login1", LoginPath[] = "/org/freedesktop/login1",
                 LoginManager[] = "org.freedesktop.login1.Manager";
constexpr CChar8 SleepRule[] =
    "type='signal',sender='org.freedesktop.login1',path='/org/freedesktop/login1',"
    "interface='org.freedesktop.login1.Manager',member='PrepareForSleep'";

DBusLink SystemBus;
Bool Watching = false;
int SleepLock = -1;        // the inhibitor lock's descriptor, -1 when none is held
dbus_uint32_t Asked = 0;   // the serial of the lock request waiting for its answer, 0 none

void LogPower(const Str8 &what) { LogLine(Str("Suspend and resume are not watched: ") + what); }

void LetGo() {
  if (SleepLock >= 0) close(SleepLock);
  SleepLock = -1;
}

// Asks logind for the lock; its answer comes to PowerPoll.
void AskForLock() {
  DBusMessage *call = dbus_message_new_method_call(Login, LoginPath, LoginManager, "Inhibit");
  if (!call) return;
  Str8 who = UTF8(App.name());
  CChar8 *what = "sleep", *who_text = who.length() ? static_cast<CChar8 *>(who) : "Kelvor",
         *why = "The program keeps the system awake", *mode = "block";
  dbus_message_append_args(call, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &who_text, DBUS_TYPE_STRING, &why, DBUS_TYPE_STRING,
                           &mode, DBUS_TYPE_INVALID);
  dbus_uint32_t serial = 0;
  if (dbus_connection_send(SystemBus.connection(), call, &serial)) {
    Asked = serial;
    dbus_connection_flush(SystemBus.connection());
  }
  dbus_message_unref(call);
}

// logind's answer: the lock's descriptor, kept while it is still wanted.
void LockAnswer(DBusMessage *answer) {
  Asked = 0;
  int lock = -1;
  if (dbus_message_get_type(answer) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
      !dbus_message_get_args(answer, nullptr, DBUS_TYPE_UNIX_FD, &lock, DBUS_TYPE_INVALID)) {
    CChar8 *error = dbus_message_get_error_name(answer);
    LogLine(Str("The system's sleep is not held off: ") + (error ? error : "logind gave no lock"));
    return;
  }
  LetGo();
  if (App.stay_awake) SleepLock = lock;
  else close(lock);
}

void Received(DBusMessage *message) {
  dbus_bool_t sleeping = false;
  // Only the broadcast, which the subscription takes from logind alone: a signal sent to this
  // process by name could come from anyone.
  if (dbus_message_is_signal(message, LoginManager, "PrepareForSleep") && !dbus_message_get_destination(message)) {
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_BOOLEAN, &sleeping, DBUS_TYPE_INVALID)) WindowPower(sleeping);
  } else if (Asked && dbus_message_get_reply_serial(message) == Asked) {
    LockAnswer(message);
  }
}
}  // namespace

void PowerWatchStart() {
  PowerWatchStop();
  if (!SystemBus.open(DBUS_SYSTEM)) return LogPower(SystemBus.error());
  DBusError error;
  dbus_error_init(&error);
  dbus_bus_add_match(SystemBus.connection(), SleepRule, &error);
  if (dbus_error_is_set(&error)) {
    LogPower(error.message);
    dbus_error_free(&error);
    SystemBus.close();
    return;
  }
  Watching = true;
  if (App.stay_awake) AskForLock();
}

void PowerWatchStop() {
  LetGo();
  Asked = 0;
  Watching = false;
  SystemBus.close();
}

Bool PowerWatching() { return Watching; }
Bool PowerSleepHeld() { return SleepLock >= 0; }

void PowerPoll() {
  if (!Watching) return;
  DBusConnection *bus = SystemBus.connection();
  dbus_connection_read_write(bus, 0);
  while (DBusMessage *message = dbus_connection_pop_message(bus)) {
    Received(message);
    dbus_message_unref(message);
  }
  if (!SystemBus.connected()) {
    LogPower("the system bus went away");
    PowerWatchStop();
  }
}

void PowerHoldSleep(Bool hold) {
  if (!hold) LetGo();
  else if (Watching && SleepLock < 0 && !Asked) AskForLock();
}
}  // namespace XN
