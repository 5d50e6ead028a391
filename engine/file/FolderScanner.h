#pragma once
// FolderScanner: lists a whole folder tree on a thread of its own and hands what it has found
// so far to the caller in batches. Folders are listed in ascending path order (ComparePath)
// over the whole tree; each listing is FindFile's (FindFile.h). A folder that cannot be listed
// adds nothing; a folder the filter rejects is neither reported nor entered, and symbolic links
// to folders are reported but not entered.
//
// Threads: find, clear and get may be called from any thread; one worker thread per scanner
// runs while folders are queued and ends by itself when the queue is empty. The scanner's lock
// guards the results, the queue, the generation and the filter; the worker holds it only to
// take a folder, to hand over each entry and to update the queue, never while listing. The
// filter runs on the worker with the lock held. Each find and clear starts a new generation:
// whatever the worker still does for an older one is dropped the next time it takes the lock.
// Whether the worker looks at the queue again is decided under the lock, so a folder queued
// while a worker is ending is always listed. The destructor stops the worker and waits for it.
#include "file/FileInfo.h"
#include "memory/Memc.h"
#include "thread/SyncLock.h"
#include "thread/Thread.h"

namespace XN {
// One entry found: what it is and its path (the listed folder with a '\' and the name;
// relative when the scan started from a relative path).
struct FolderScanResult : FileInfo {
  Str path;
};

using FolderScanFilter = Bool (*)(const Str &path);

class FolderScanner {
 public:
  FolderScanner() = default;
  ~FolderScanner();
  FolderScanner(const FolderScanner &) = delete;
  FolderScanner &operator=(const FolderScanner &) = delete;

  // Drops every result not taken yet and starts scanning path (the entries below it, not path
  // itself); filter (null: everything) decides which entries are reported and entered.
  void find(const Str &path, FolderScanFilter filter = nullptr);
  // Drops every result and queued folder; the worker ends when it next looks.
  void clear();
  // Moves every result found since the last call into out (out is cleared first); whether out
  // holds any.
  Bool get(Memc<FolderScanResult> &out);

 private:
  static Bool Scan(Thread &thread);
  Bool scanNext(Thread &thread);

  UInt generation_ = 0;
  Memc<FolderScanResult> results_;
  Memc<Str> queue_;  // folders still to list, in descending path order: the last is next
  SyncLock lock_;
  Bool worker_looks_ = false;  // a worker runs and will look at the queue again
  Thread thread_;
  FolderScanFilter filter_ = nullptr;
};
}  // namespace XN
