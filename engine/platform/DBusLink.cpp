/*
 * Finds a bus address, opens a private libdbus connection to it and registers there. open first
 * drops any earlier connection, and its failures pass through fail, which closes whatever was half
 * made and keeps the reason in error_. So after a failed open connection_ is null and a new
 * attempt can follow at once.
 */
#include "platform/DBusLink.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>

namespace XN {
namespace {
// A non-empty environment variable, else null.
CChar8 *EnvironmentText(CChar8 *name) {
  CChar8 *value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// "unix:path=" and the path, escaped as bus addresses need.
Str8 SocketAddress(const Str8 &path) {
  // Null when libdbus runs out of memory; otherwise the text is the caller's and goes back through
  // dbus_free.
  char *escaped = dbus_address_escape_value(path);
  if (!escaped) return {};
  Str8 address = "unix:path=";
  address += escaped;
  dbus_free(escaped);
  return address;
}
}  // namespace

Str8 DBusLink::Address(DBUS_BUS bus) {
  if (CChar8 *given = EnvironmentText(bus == DBUS_SYSTEM ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS")) return given;
  if (bus == DBUS_SYSTEM) return SocketAddress("/run/dbus/system_bus_socket");
  CChar8 *runtime = EnvironmentText("XDG_RUNTIME_DIR");
  if (!runtime) return {};
  Str8 path = runtime;
  path += "/bus";
  struct stat s;
  if (stat(path, &s) != 0 || !S_ISSOCK(s.st_mode)) return {};
  return SocketAddress(path);
}

Bool DBusLink::fail(CChar8 *reason) {
  close();
  error_ = reason;
  return false;
}

Bool DBusLink::open(DBUS_BUS bus) {
  close();
  error_ = "";
  Str8 address = Address(bus);
  if (!address.length()) return fail(bus == DBUS_SYSTEM ? "no system bus" : "no session bus");
  DBusError error;
  dbus_error_init(&error);
  connection_ = dbus_connection_open_private(address, &error);
  if (connection_) {
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    if (dbus_bus_register(connection_, &error)) return true;
  }
  // Taken before dbus_error_free, which releases error.message.
  Str8 reason = dbus_error_is_set(&error) ? error.message : "the bus refused the connection";
  dbus_error_free(&error);
  return fail(reason);
}

void DBusLink::close() {
  if (!connection_) return;
  // libdbus wants a private connection closed before its last reference is dropped; unref alone is
  // not enough.
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
  connection_ = nullptr;
}

Bool DBusLink::connected() const { return connection_ && dbus_connection_get_is_connected(connection_); }
}  // namespace XN
