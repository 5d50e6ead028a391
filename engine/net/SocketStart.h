#pragma once
// The network layer's process-wide start and end, and the facts it gathers once:
// - InitSocket (the application's start-up, main thread, before any connection or download):
//   writes "InitSocket" to the log when the log flag is set, records the network adapter's
//   address (NetworkAdapter.h) and the computer's name (the system's host name), then starts
//   the installed calls;
// - ShutSocket (the application's shut-down): stops the public address lookup (IPLookup.h),
//   waiting for its downloads, then the installed calls' end;
// - SQLiteVFSRegister (the application's pre-create, after the archive set is built; tutorial
//   only, the editor has no SQL client): the registration of the engine's file system with
//   SQLite.
// The calls serving while none are installed register the database client's SQLite file system
// (sql/SQLiteVFS.h) and remove it again at the end; a test may install others in their place.
//
// The facts are written by InitSocket on the main thread before other threads use them and
// are read without locks afterwards. The dual-stack flag is probed once, on first use.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
struct SocketCalls {
  virtual ~SocketCalls() = default;
  virtual void init() {}
  virtual void shut();            // removes the SQLite file system when it was registered
  virtual void sqliteRegister();  // registers the SQLite file system
};

// Installs the calls (null: none again); the caller keeps them alive while installed.
void SocketCallsSet(SocketCalls *calls);

void InitSocket();
void ShutSocket();
void SQLiteVFSRegister();

// Whether an IPv6 socket can carry IPv4 too (the system lets a socket clear IPV6_V6ONLY):
// then sockets are created IPv6 and made dual-stack.
Bool SocketDualStack();
// The computer's name as the last InitSocket found it (UTF-8 from the system); empty before
// and when the system gives none.
const Str &SocketComputerName();
// The network adapter's 8-byte address as one little-endian value.
ULong MacAddress();
}  // namespace XN
