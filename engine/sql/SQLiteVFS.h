#pragma once
// The engine's read-only SQLite file system: SQLite opens database files by this name through the
// engine's File, which looks in the archive set before the disk, so a database can be read from
// inside an archive. Writing, journals, locking and extension loading are not supported.
#include "base/Types.h"

namespace XN {
inline constexpr CChar8 *SQLiteVFSName = "Orvane";

// Registers the file system with SQLite (not as the default), taking randomness, sleep and the
// current time from SQLite's default file system. Adding it again while added changes nothing.
// The network layer's SQLiteVFSRegister (net/SocketStart.h) calls it at the application's
// pre-create, after the archive set is built, and its ShutSocket removes it; main thread.
void SQLiteVFSAdd();
void SQLiteVFSUnregister();  // nothing when not registered
}  // namespace XN
