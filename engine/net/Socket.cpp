#include "net/Socket.h"

#include "base/Installed.h"

namespace XN {
namespace {
constinit Installed<SocketCalls> SocketInstalled;
}  // namespace

void SocketCallsSet(SocketCalls *calls) { SocketInstalled.use(calls); }

void InitSocket() { SocketInstalled.used().init(); }
void ShutSocket() { SocketInstalled.used().shut(); }
void SQLiteVFSRegister() { SocketInstalled.used().sqliteRegister(); }
}  // namespace XN
