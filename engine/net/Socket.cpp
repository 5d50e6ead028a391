#include "net/Socket.h"

#include "base/Installed.h"
#include "net/NetworkAdapter.h"

namespace XN {
namespace {
constinit Installed<SocketCalls> SocketInstalled;
}  // namespace

void SocketCallsSet(SocketCalls *calls) { SocketInstalled.use(calls); }

void InitSocket() {
  NetworkAdapterRecord();
  SocketInstalled.used().init();
}
void ShutSocket() { SocketInstalled.used().shut(); }
void SQLiteVFSRegister() { SocketInstalled.used().sqliteRegister(); }
}  // namespace XN
