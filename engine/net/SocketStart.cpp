/*
 * Gathers the network facts of the process and passes start, end and SQLite registration on to the
 * SocketCalls in use. InitSocket records the adapter and the computer name before it calls init,
 * so init can already read both. The dual-stack answer is independent of that order, since its
 * first caller triggers the probe.
 */
#include "net/SocketStart.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Installed.h"
#include "net/HostLookup.h"
#include "net/IPLookup.h"
#include "net/NetworkAdapter.h"
#include "services/Log.h"
#include "sql/SQLiteVFS.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constinit Installed<SocketCalls> SocketInstalled;
Str ComputerName;

Bool ProbeDualStack() {
  const int s = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  // A system that gives no IPv6 socket counts as not dual-stack.
  if (s < 0) return false;
  const int off = 0;
  const Bool dual = setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) == 0;
  close(s);
  return dual;
}
}  // namespace

void SocketCalls::shut() { SQLiteVFSUnregister(); }
void SocketCalls::sqliteRegister() { SQLiteVFSAdd(); }

void SocketCallsSet(SocketCalls *calls) { SocketInstalled.use(calls); }

void InitSocket() {
  LogStep("InitSocket");
  NetworkAdapterRecord();
  ComputerName = FromUTF8(HostLookupUsed().hostName());
  SocketInstalled.used().init();
}
void ShutSocket() {
  IPLookup.del();
  SocketInstalled.used().shut();
}
void SQLiteVFSRegister() { SocketInstalled.used().sqliteRegister(); }

Bool SocketDualStack() {
  static const Bool dual = ProbeDualStack();
  return dual;
}

const Str &SocketComputerName() { return ComputerName; }

ULong MacAddress() {
  ULong value = 0;
  // Byte 7 is shifted in first, so b[0] ends up lowest: bytes 1, 2 and six zeros give 0x0201.
  for (Int i = 7; i >= 0; i--) value = value << 8 | NetworkAdapter().b[i];
  return value;
}
}  // namespace XN
