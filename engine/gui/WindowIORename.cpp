// The file dialog's rename that replaces nothing (WindowIORename.h).
#include "gui/WindowIORename.h"

#include <sys/stat.h>

#include "file/DiskPath.h"
#include "file/FileChange.h"

namespace XN {
namespace {
// The entry a name reaches on disk (links not followed); false when there is none.
Bool Entry(const Str &name, struct stat &st) {
  Char8 sys[DiskPathSize];
  return DiskPathExisting(name, sys) && !lstat(sys, &st);
}
}  // namespace

Bool WindowIORename(const Str &from, const Str &to) {
  struct stat source, target;
  if (!from.length() || !to.length() || !Entry(from, source)) return false;
  if (Entry(to, target) && (target.st_dev != source.st_dev || target.st_ino != source.st_ino)) return false;
  return FileRename(from, to);
}
}  // namespace XN
