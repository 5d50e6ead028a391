// File copies, replacements and comparisons.
#include "file/FileCopy.h"

#include <sys/stat.h>

#include "file/DiskPath.h"
#include "file/File.h"
#include "file/FileChange.h"
#include "file/FileReplace.h"
#include "file/FullPath.h"
#include "file/Pak.h"
#include "memory/Memc.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "thread/ReadWriteLock.h"

namespace XN {
Bool CopyToDisk(File &src, const Str &dest, Cipher *cipher, const DateTime *time) {
  File out;
  if (!out.write(dest, cipher)) return false;
  Bool ok = src.copyTo(out) && out.sync();
  out.del();
  // Set after the last write to dest, because writing would move the time again.
  if (ok && time) FileTimeSet(dest, *time);
  return ok;
}

Bool SafeOverwrite(File &src, const Str &dest, const DateTime *time, Cipher *cipher, const Str &suffix, ReadWriteLock *lock) {
  Bool whole = lock && !suffix.length();  // writing dest itself: the lock covers all of it
  if (whole) lock->enterWrite();
  FileReplace replace;
  // The chain stops at the first failure, so commit runs only after a complete copy. It gets null
  // when the write side is already held here, so the lock is not entered twice.
  Bool ok = replace.begin(dest, cipher, suffix, true /* its contract replaces read-only files */) && src.copyTo(replace.file()) && replace.commit(time, whole ? nullptr : lock);
  if (whole) lock->leaveWrite();
  return ok;
}

// The full path with '/' between components, "." and empty components dropped and ".." taking
// away the component before it.
static Str NormalFullPath(const Str &path) {
  Str full = MakeFullPath(path), out;
  // For "/a/b/../c" starts holds 0 and 2 when ".." is met: 2 is popped, out is cut to "/a", and
  // the result is "/a/c". With nothing left to pop, ".." is dropped, so the path stays at the
  // root.
  Memc<Int> starts;  // where each component kept in out begins
  for (Int i = 0; i < full.length();) {
    Int end = i;
    while (end < full.length() && !PathSeparator(full[end])) end++;
    Int n = end - i;
    if (n == 2 && full[i] == '.' && full[i + 1] == '.') {
      if (starts.elms()) out.clip(starts.pop());
    } else if (n && !(n == 1 && full[i] == '.')) {
      starts.add(out.length());
      out += '/';
      for (Int k = i; k < end; k++) out += full[k];
    }
    i = end + 1;
  }
  return out.length() ? out : Str(u"/");
}

// The same path spelled another way; letter case counts.
static Bool SamePath(const Str &a, const Str &b) { return !ComparePath(NormalFullPath(a), NormalFullPath(b), true); }

// Whether the open File reads the disk file that stat found.
static Bool SameDiskFile(const File &f, const struct stat &other) {
  struct stat own;
  // Device and inode together identify a file, so this also catches hard and symbolic links, whose
  // paths SamePath sees as different.
  return f.descriptor() >= 0 && !fstat(f.descriptor(), &own) && own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}

Bool FileCopy(const Str &src, const Str &dest, CopyMode mode, Cipher *src_cipher, Cipher *dest_cipher, CChar *suffix) {
  if (SamePath(src, dest)) return src_cipher == dest_cipher;
  Str full_dest = MakeFullPath(dest);
  Char8 sys_dest[DiskPathSize];
  struct stat dest_stat;
  Bool dest_exists = DiskPathWritten(full_dest, sys_dest) && !stat(sys_dest, &dest_stat);
  if (mode == COPY_KEEP_EXISTING && dest_exists) return false;
  File f;
  if (!f.read(src, src_cipher)) return false;
  // Must come before anything is written: CopyToDisk cuts dest to 0 bytes, which here would empty
  // the file f is reading.
  if (dest_exists && SameDiskFile(f, dest_stat)) return !f.archive() && src_cipher == dest_cipher;
  const PakFile *entry = f.archive() ? f.archive()->find(src) : nullptr;
  FileInfo info;
  if (!f.archive()) info.get(src);
  if (mode == COPY_IF_DIFFERENT) {
    // Filling info here also sets its type, so an archive entry's attributes reach the final
    // FileAttribSet in this mode.
    if (entry) info.fromArchiveEntry(*entry);
    FileInfo there;
    there.getDisk(full_dest);
    if (FileInfoEqual(info, there)) return true;
  }
  DateTime time = entry ? entry->modify_time_utc : info.write_time;
  // Null when neither an entry nor a disk source supplied a time; dest then keeps the time of its
  // writing.
  const DateTime *keep = entry || info.type ? &time : nullptr;
  if (suffix && suffix[0]) {
    if (!SafeOverwrite(f, full_dest, keep, dest_cipher, suffix, nullptr)) return false;
  } else if (!CopyToDisk(f, full_dest, dest_cipher, keep)) {
    return false;
  }
  // The result is ignored: copying ".a" to "b" asks for a hidden bit the new name cannot give, yet
  // the bytes were copied.
  if (info.type) FileAttribSet(full_dest, info.attributes);
  return true;
}

Bool FileEqual(const Str &a, const Str &b, Cipher *a_cipher, Cipher *b_cipher) {
  File fa, fb;
  return fa.read(a, a_cipher) && fb.read(b, b_cipher) && fa.equal(fb);
}
}  // namespace XN
