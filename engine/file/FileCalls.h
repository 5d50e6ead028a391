#pragma once
// The descriptor calls behind disk Files. File reaches the disk only through the table that
// FileCallsUsed returns, so a test can put its own table in front of the system's to count the
// calls or make them fail. The base class is the system's table: a replacement derives from it,
// overrides what it watches and calls the base for the real work.
#include "base/Types.h"

namespace XN {
struct FileCalls {
  virtual ~FileCalls() = default;
  // open(2) with O_CLOEXEC added: the descriptor, or -1 with errno set.
  virtual int open(CChar8 *path, int flags, int mode);
  // One read(2) or write(2) of up to n bytes, repeated when a signal interrupts it: the bytes
  // moved, 0 at the end of the file, -1 on failure.
  virtual Long read(int fd, Ptr data, Long n);
  virtual Long write(int fd, CPtr data, Long n);
  // Moves the descriptor to offset bytes from the start of the file: the new offset, or -1.
  virtual Long seek(int fd, Long offset);
  // The file's length in bytes (fstat(2)); -1 on failure or for a folder, which the engine
  // never opens as a file.
  virtual Long length(int fd);
  // Takes the advisory exclusive lock of the open file (flock(2)) without waiting: false when
  // another open of the file holds it. Locks end when the descriptor is closed.
  virtual Bool lock(int fd);
  // Cuts the file to length bytes.
  virtual Bool truncate(int fd, Long length);
  // Asks the system to store the file's data on the disk (fsync(2)), so it outlives a power loss.
  virtual Bool sync(int fd);
  // Asks the system to start writing the file's changed data to the disk without waiting for
  // it (sync_file_range(2)), so that a later sync finds less to wait for. Stores nothing for
  // sure: only sync does.
  virtual void writeBack(int fd);
  virtual void close(int fd);
};

// The table in use: the system's unless a replacement was set.
FileCalls &FileCallsUsed();
// Puts calls in front of the system's (null: the system's again). Swap tables only while no
// other thread opens or transfers disk Files.
void FileCallsSet(FileCalls *calls);
}  // namespace XN
