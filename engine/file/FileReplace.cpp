// Replacing a disk file through a sibling renamed over it.
#include "file/FileReplace.h"

#include "file/FileChange.h"
#include "thread/ReadWriteLock.h"

namespace XN {
// Deletes a file this code wrote, read-only or not.
static void DeleteWritten(const Str &path) {
  FileAttribSet(path, 0);
  FileDelete(path);
}

// Renames the written sibling over target; a read-only target is made writable first and its
// attributes go to the sibling.
static Bool RenameOver(const Str &sibling, const Str &target) {
  if (FileRename(sibling, target)) return true;
  Byte attributes = FileAttribGet(target);
  if (!(attributes & FILE_ATTR_READ_ONLY) || !FileAttribSet(target, Byte(attributes & ~FILE_ATTR_READ_ONLY))) return false;
  FileAttribSet(sibling, attributes);
  return FileRename(sibling, target);
}

Bool FileReplace::begin(const Str &name, Cipher *cipher, const Str &suffix, Bool over_read_only) {
  cancel();
  if (!name.length()) return false;
  // The mode bits are read here because they do not stop root from writing or renaming.
  if (FileAttribGet(name) & FILE_ATTR_READ_ONLY && !(over_read_only && suffix.length())) return false;
  if (!file_.write(name + suffix, cipher)) return false;
  target_ = name;
  sibling_ = name + suffix;
  over_read_only_ = over_read_only;
  return true;
}

Bool FileReplace::commit(const DateTime *time, ReadWriteLock *lock) {
  if (!sibling_.length()) return false;
  Bool ok = file_.ok() && file_.sync();
  file_.del();
  if (ok && time) FileTimeSet(sibling_, *time);
  if (ok) {
    if (lock) lock->enterWrite();
    ok = over_read_only_ ? RenameOver(sibling_, target_) : FileRename(sibling_, target_);
    if (lock) lock->leaveWrite();
  }
  if (!ok) DeleteWritten(sibling_);
  target_.del();
  sibling_.del();
  return ok;
}

void FileReplace::cancel() {
  if (!sibling_.length()) return;
  file_.del();
  DeleteWritten(sibling_);
  target_.del();
  sibling_.del();
}
}  // namespace XN
