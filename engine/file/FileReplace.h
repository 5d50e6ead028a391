#pragma once
// Saving a disk file without risking the previous one. The new bytes go to a sibling of the
// target (its name followed by a suffix, "@new" by default); the sibling is flushed to the disk
// (fsync), closed and renamed over the target, which the system does in one step, and the
// rename flushes the folder (FileRename). Until the rename the target is untouched, so neither
// a failed write (a full disk) nor a power loss leaves it empty or gone; on any failure only the
// sibling is deleted. With an empty suffix the target itself is written (nothing is kept then;
// only SafeOverwrite asks for that).
//
// A read-only target (owner write bit clear) is never replaced: the save is refused before the
// sibling is made, and a rename onto a target that became read-only meanwhile fails
// (FileRename), also for root, whom the system lets write such files. The one exception is
// SafeOverwrite (FileCopy.h), whose contract replaces a read-only target through a sibling: the
// target's read-only bit is cleared just before the rename and the new file gets its
// attributes.
//
// Every save by name in the engine and its tools goes through here: SaveFile for a writer that
// fills the file in one call, FileReplace for one that keeps it open across steps (archive
// creation), SafeOverwrite (FileCopy.h) for bytes already in a File.
//
// A FileReplace belongs to one thread at a time; it shows no message.
#include "file/File.h"

namespace XN {
struct DateTime;
class ReadWriteLock;

class FileReplace {
 public:
  FileReplace() = default;
  ~FileReplace() { cancel(); }
  FileReplace(const FileReplace &) = delete;
  FileReplace &operator=(const FileReplace &) = delete;

  // Cancels a replacement under way, then opens the sibling name + suffix for writing (created
  // or cut to 0 bytes) with the cipher. False for an empty name, a read-only file at name
  // (unless over_read_only is set and the suffix is not empty) or a sibling that cannot be
  // opened; nothing is written or deleted then.
  Bool begin(const Str &name, Cipher *cipher = nullptr, const Str &suffix = u"@new", Bool over_read_only = false);
  // The sibling being written (closed before begin and after commit or cancel).
  File &file() { return file_; }
  // Ends the replacement: the sibling's ok flag must be set; its bytes are flushed to the disk
  // and it is closed; it gets the write time when one is given (a time the system refuses is no
  // failure); then it is renamed over the target, with the lock's write side held around the
  // rename only. False, with the sibling deleted and the target as it was, when nothing was
  // begun, any step fails or the target is read-only (unless begun with over_read_only).
  Bool commit(const DateTime *time = nullptr, ReadWriteLock *lock = nullptr);
  // Closes and deletes the sibling of a replacement under way; nothing otherwise.
  void cancel();

 private:
  File file_;
  Str target_, sibling_;  // sibling_ empty: nothing under way
  Bool over_read_only_ = false;
};

// Replaces name by what write (File &f) puts into the sibling; write gives whether it
// succeeded. The result is the save's: true only when the new file took the target's place.
template <typename Write> Bool SaveFile(const Str &name, Write &&write, Cipher *cipher = nullptr) {
  FileReplace save;
  return save.begin(name, cipher) && write(save.file()) && save.commit();
}
}  // namespace XN
