/*
 * Walks a folder tree one folder per worker round: scanNext takes the last queued path, lists it,
 * hands over its entries one by one, then merges the subfolders it met into the queue. find and
 * clear interrupt this by raising the generation, which scanNext compares with the value it took
 * along with its folder.
 */
#include "file/FolderScanner.h"

#include "file/FindFile.h"
#include "string/TextCompare.h"

namespace XN {
FolderScanner::~FolderScanner() {
  // The worker has to end first, as it uses the results, queue and filter released below.
  thread_.del();
  results_.del();
  queue_.del();
  filter_ = nullptr;
}

void FolderScanner::find(const Str &path, FolderScanFilter filter) {
  SyncLocker locker(lock_);
  results_.clear();
  queue_.clear();
  queue_.New() = path;
  generation_++;
  filter_ = filter;
  if (worker_looks_) return;
  // No worker will look at the queue again: one that has decided to end no longer takes the
  // lock, so the new thread is started (after it ends) while the lock is held.
  worker_looks_ = thread_.create(Scan, this);
}

void FolderScanner::clear() {
  SyncLocker locker(lock_);
  results_.clear();
  queue_.clear();
  generation_++;
  filter_ = nullptr;
}

Bool FolderScanner::get(Memc<FolderScanResult> &out) {
  out.clear();
  SyncLocker locker(lock_);
  if (results_.elms()) Swap(out, results_);
  return out.elms() > 0;
}

Bool FolderScanner::Scan(Thread &thread) { return static_cast<FolderScanner *>(thread.user())->scanNext(thread); }

static Int CompareScanPathsDown(const Str &a, const Str &b) { return ComparePath(b, a); }

Bool FolderScanner::scanNext(Thread &thread) {
  Str folder;
  UInt generation;
  {
    SyncLocker locker(lock_);
    if (thread.wantStop() || !queue_.elms()) {
      // Cleared under the same lock that saw the empty queue, so a later find knows it must create
      // a thread.
      worker_looks_ = false;
      return false;
    }
    folder = queue_.last();
    queue_.removeLast();
    generation = generation_;
  }
  Memc<Str> found;  // folders of this listing to enter
  Bool current = true;
  for (FindFile find(folder); current && !thread.wantStop() && find.next();) {
    FolderScanResult result;
    static_cast<FileInfo &>(result) = find;
    result.path = find.pathName();
    SyncLocker locker(lock_);
    current = generation_ == generation;
    if (!current) break;
    if (filter_ && !filter_(result.path)) continue;
    if ((find.type == FILE_KIND_FOLDER && !find.symbolicLink()) || find.type == FILE_KIND_DRIVE) found.New() = result.path;
    Swap(results_.New(), result);
  }
  if (!current || !found.elms()) return true;
  {
    SyncLocker locker(lock_);
    if (generation_ != generation) return true;
    // With d still queued and a just listed as holding a\b and a\c, the sort below gives d, a\c,
    // a\b, so a\b is taken next.
    for (const Str &queued : queue_) found.New() = queued;
  }
  found.sort(CompareScanPathsDown);
  SyncLocker locker(lock_);
  // Only find or clear can have changed the queue since it was copied, and both raise the
  // generation, so a match means no path is lost.
  if (generation_ == generation) Swap(queue_, found);
  return true;
}
}  // namespace XN
