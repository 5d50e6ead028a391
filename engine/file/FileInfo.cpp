// FileInfo and the read-only queries of the file system over POSIX stat.
#include "file/FileInfo.h"

#include <sys/stat.h>

#include "base/Variant.h"
#include "platform/DataPath.h"
#include "file/DiskPath.h"
#include "file/File.h"
#include "file/FindFile.h"
#include "file/PakSet.h"
#include "platform/PathSplit.h"
#include "string/Concat.h"
#include "string/PathFolders.h"
#include "string/Utf8.h"

namespace XN {
constexpr Int FileInfoPathSize = 1024;  // characters of a path joined to DataPath
constexpr Int ShortUTF8Bytes = 2048;

FileInfo &FileInfo::zero() {
  type = FILE_KIND_NONE;
  attributes = 0;
  size = 0;
  write_time.zero();
  return *this;
}

FileInfo &FileInfo::fromArchiveEntry(const PakFile &entry) {
  // The folder flag is tested first, so an entry carrying both flags counts as a folder.
  type = entry.flags & PAK_FILE_FOLDER     ? FILE_KIND_FOLDER
         : entry.flags & PAK_FILE_ALT_FILE ? FILE_KIND_ALT_FILE
                                           : FILE_KIND_FILE;
  attributes = 0;
  size = entry.data_size;
  write_time = entry.modify_time_utc;
  return *this;
}

Bool FileInfo::getDisk(const Str &path) {
  zero();
  Str p = path;
  p.tailSlash(false);
  if (!p.length()) return false;
  if (p.length() == 1 && PathSeparator(p[0])) {  // the one drive
    type = FILE_KIND_DRIVE;
    return true;
  }
  return DiskInfo(p, *this);
}

// path joined under DataPath when it is relative and DataPath is set; empty otherwise.
static Str UnderDataPath(const Str &path) {
  // Leaves room for a separator and the terminator: under a DataPath of 500 characters a path of
  // 522 makes 1023 and is joined, while one of 523 makes 1024 and gives an empty text. Adding as
  // Long keeps the sum from overflowing Int.
  if (!DataPath().length() || IsFullPath(path) || Long(DataPath().length()) + 1 + path.length() >= FileInfoPathSize) return Str();
  Char joined[FileInfoPathSize];
  return Str(MergePath(joined, DataPath(), path, FileInfoPathSize));
}

Bool FileInfo::get(const Str &path) {
  if (EditorBuild()) return getDisk(path);
  zero();
  if (!path.length()) return false;
  {
    // The entry is reached through the set's pointers, so its fields are copied before the lock is
    // released; the disk is asked only afterwards.
    SyncLocker locker(Paks.lock());
    if (const MergedFile *m = Paks.find(path)) {
      fromArchiveEntry(*m->file);
      return true;
    }
  }
  if (getDisk(path)) return true;
  Str under = UnderDataPath(path);
  return under.length() && getDisk(under);
}

Bool FileInfoEqual(const FileInfo &a, const FileInfo &b) {
  // FILE_KIND_NONE fails the range test, so two missing paths do not count as equal.
  if (a.type != b.type || a.type < FILE_KIND_DRIVE || a.type > FILE_KIND_ALT_FILE) return false;
  if (a.type == FILE_KIND_DRIVE || a.type == FILE_KIND_FOLDER) return true;
  return a.size == b.size && !Compare(a.write_time, b.write_time, 1);
}

Bool FileExistsOnDisk(const Str &path) {
  FileInfo info;
  return DiskInfo(path, info);
}

Bool FileExists(const Str &path) {
  if (!IsFullPath(path)) {
    SyncLocker locker(Paks.lock());
    if (Paks.find(path)) return true;
  }
  if (path.length() && FileExistsOnDisk(path)) return true;
  Str under = UnderDataPath(path);
  return under.length() && FileExistsOnDisk(under);
}

Byte FileAttribGet(const Str &path) {
  FileInfo info;
  // 0 is also the result for a present file with neither bit set, so it does not prove absence.
  return DiskInfo(path, info) ? info.attributes : 0;
}

Long FileSize(const Str &path) {
  FileInfo info;
  if (!info.getDisk(path)) return 0;
  return info.type == FILE_KIND_FOLDER ? FolderSize(path) : info.size;
}

Long FolderSize(const Str &path) {
  Long total = 0;
  for (FindFile find(path); find.next();) {
    if (find.type == FILE_KIND_FOLDER) {
      // A link to a folder further up would make the recursion run in circles.
      if (!find.symbolicLink()) total += FolderSize(find.pathName());
    } else {
      total += find.size;
    }
  }
  return total;
}

Str FreeFileName(const Str &prefix, const Str &ext) {
  // Numbers are tried upwards, so a gap is filled: with shot0.png and shot2.png on disk the result
  // is shot1.png. Names in the archive set are not considered.
  for (Int i = 0; i < 10000; i++) {
    Str name = prefix + i;
    if (ext.length()) name = name + u"." + ext;
    if (!FileExistsOnDisk(name)) return name;
  }
  return Str();
}

Str ReadShortUTF8(File &f) {
  if (f.left() > ShortUTF8Bytes) return Str();
  // The spare last byte stays zero even when 2048 bytes are read, which keeps the text terminated.
  Char8 text[ShortUTF8Bytes + 1] = {};
  f.getBytes(text, Int(f.left() > 0 ? f.left() : 0));
  return FromUTF8(text);
}
}  // namespace XN
