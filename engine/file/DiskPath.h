#pragma once
// Engine paths at the disk. Inside the engine '\' and '/' both separate folders and text is
// UTF-16; the system takes UTF-8 with '/'. Names on the disk are case-sensitive while the
// engine's are not, so a name that is not found as spelled is looked up again one component at
// a time, each compared with the entries of its folder through the engine's case-insensitive
// character ranks.
#include "base/Types.h"

namespace XN {
constexpr Int DiskPathSize = 4096;  // bytes of a converted path with its terminator (PATH_MAX)

// The system form of an engine path; false for an empty name or one that does not fit.
Bool DiskPath(CChar *name, Char8 (&out)[DiskPathSize]);

// Rewrites a system path whose spelling is not found to the spelling the disk has, component
// by component: a component that exists as spelled is kept, otherwise the folder's entries are
// compared without regard to case and the first matching name in byte order is taken. With
// last_may_be_new the last component may match nothing (a file about to be created) and stays
// as spelled. False, with the path unchanged, when a component has no match.
Bool DiskPathFindCase(Char8 (&path)[DiskPathSize], Bool last_may_be_new);

// The system path of an existing entry: as spelled when lstat finds it, else as
// DiskPathFindCase spells it. False when there is no such entry (or the name does not convert).
Bool DiskPathExisting(CChar *name, Char8 (&out)[DiskPathSize]);
// The system path where a disk open for writing (DiskOpen) puts a file of that name, and where
// folders and renamed entries are made: as spelled when the entry or its folder exists (a new
// name keeps its letter case), else as DiskPathFindCase spells it with a new last component.
// False when the name does not convert or its folder is not found.
Bool DiskPathWritten(CChar *name, Char8 (&out)[DiskPathSize]);

enum DISK_OPEN : Byte {
  DISK_OPEN_READ,    // read only; others may read and write the file meanwhile
  DISK_OPEN_WRITE,   // write only, created when absent, cut to 0 bytes
  DISK_OPEN_APPEND,  // write only, created when absent, contents kept
};
// Opens an engine path through FileCallsUsed: the descriptor, or -1. A name not found as
// spelled is opened under the spelling DiskPathFindCase gives. Opens for writing take the
// advisory exclusive lock, so a second writer's open fails while readers are not affected (the
// lock only binds the engine and other programs that ask for it); a write open is cut to 0
// bytes only once the lock is held, so a refused writer destroys nothing.
int DiskOpen(CChar *name, DISK_OPEN mode);
}  // namespace XN
