#pragma once
// DBusLink: a private connection of this process to a D-Bus message bus (over libdbus), for the
// desktop's services: the session bus (the launcher's progress display) and the system bus
// (logind's sleep notices and inhibitor locks). Callers build and read messages with libdbus
// itself on connection(); only their sources include its header.
//
// The address: DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS when set (so tests point a
// link at a bus of their own), else the bus's usual socket: $XDG_RUNTIME_DIR/bus for the session
// bus, when it exists (no bus is ever started on the user's behalf), and
// /run/dbus/system_bus_socket for the system bus. A link that loses its bus never ends the
// process (libdbus would by default): its sends fail and connected() turns false.
//
// Threads: a link is used by one thread at a time.
#include "string/Str8.h"

struct DBusConnection;

namespace XN {
enum DBUS_BUS : Byte { DBUS_SESSION, DBUS_SYSTEM };

class DBusLink {
 public:
  DBusLink() = default;
  ~DBusLink() { close(); }
  DBusLink(const DBusLink &) = delete;
  DBusLink &operator=(const DBusLink &) = delete;

  // The address open connects to for bus; empty when there is none.
  static Str8 Address(DBUS_BUS bus);

  // close, then connects and registers on the bus (its unique name); false, with the reason in
  // error(), when there is no bus or it refuses.
  Bool open(DBUS_BUS bus);
  void close();
  Bool opened() const { return connection_ != nullptr; }
  // Opened and the bus still there.
  Bool connected() const;
  DBusConnection *connection() const { return connection_; }
  const Str8 &error() const { return error_; }

 private:
  Bool fail(CChar8 *reason);

  DBusConnection *connection_ = nullptr;
  Str8 error_;
};
}  // namespace XN
