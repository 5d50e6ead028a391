#pragma once
// The network layer as the application's start and end reach it: the socket start-up (which
// also records the network adapter's address), its shut-down, and the registration of the
// engine's file system with SQLite (tutorial only; the editor has no SQL client). The network
// and database clients are not built yet: until they install their calls, nothing is started
// and nothing is registered. Main thread only.
#include "base/Types.h"

namespace XN {
struct SocketCalls {
  virtual ~SocketCalls() = default;
  virtual void init() {}
  virtual void shut() {}
  virtual void sqliteRegister() {}
};

// Installs the calls (null: none again); the caller keeps them alive while installed.
void SocketCallsSet(SocketCalls *calls);

// Records the network adapter's address (NetworkAdapter.h), then starts the installed calls.
void InitSocket();
void ShutSocket();
void SQLiteVFSRegister();
}  // namespace XN
