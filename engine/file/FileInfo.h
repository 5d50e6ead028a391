#pragma once
// What a path is (kind, read-only and hidden bits, size, last write time in UTC), answered by
// the archive set Paks, the disk and the data folder, and the other read-only queries of the
// file system: existence, sizes and free file names.
//
// On this platform read-only means that the owner's write bit is clear, hidden that the name
// starts with '.', and the only drive is "/" (FindFile.h). A name
// the disk lacks as spelled is looked up again without regard to case (DiskPath.h). Symbolic
// links are followed for information.
//
// Every function runs on the caller's thread without locks and shows no message: a failure is
// false, 0, an empty Str or a zeroed FileInfo.
#include "base/Types.h"
#include "platform/DateTime.h"
#include "string/Str.h"

namespace XN {
class File;
struct PakFile;

enum FILE_KIND : Int {
  FILE_KIND_NONE,
  FILE_KIND_DRIVE,
  FILE_KIND_FOLDER,
  FILE_KIND_FILE,
  FILE_KIND_ALT_FILE,  // an archive entry of the second file kind; treated as a file
};
enum FILE_ATTR : Byte {
  FILE_ATTR_READ_ONLY = 1,
  FILE_ATTR_HIDDEN = 2,
};

struct FileInfo {
  FILE_KIND type = FILE_KIND_NONE;
  Byte attributes = 0;  // FILE_ATTR bits
  Long size = 0;        // bytes of a file; 0 for folders and drives
  DateTime write_time;  // UTC

  FileInfo &zero();
  // An archive entry: a folder, a file of the second kind or a file, with the entry's data
  // size and stored time and no attributes.
  FileInfo &fromArchiveEntry(const PakFile &entry);
  // The disk only; one trailing separator is ignored and "/" is the drive. False, zeroed, for
  // an empty or missing path.
  Bool getDisk(const Str &path);
  // In kelvor_tutorial: the archive set first (any path), then the disk, then, for a relative
  // path, the path under DataPath. False, zeroed, when none knows it. In kelvor_editor: getDisk.
  // Drive-letter forms ("C:", "C:\\") are plain relative names here.
  Bool get(const Str &path);
};

// Equal kinds of 1-4; files (kinds 3 and 4) also need equal sizes and write times at most 1
// second apart.
Bool FileInfoEqual(const FileInfo &a, const FileInfo &b);

// The archive set (relative paths only), the disk, then the path under DataPath (relative
// paths only).
Bool FileExists(const Str &path);
Bool FileExistsOnDisk(const Str &path);
// The FILE_ATTR bits of a path on disk; 0 when it is absent.
Byte FileAttribGet(const Str &path);
// A file's size, or for a folder FolderSize; 0 when absent.
Long FileSize(const Str &path);
// The sum of the sizes of every file below the folder (symbolic links to folders are not
// entered).
Long FolderSize(const Str &path);
// prefix, the first of 0 to 9999 that gives a name the disk does not have, and "." and ext
// when ext is not empty ("shot" and "png" give "shot0.png", "shot1.png", ...); empty when
// all 10,000 exist.
Str FreeFileName(const Str &prefix, const Str &ext);
// The rest of f decoded from UTF-8 when at most 2048 bytes remain, else empty with nothing read.
Str ReadShortUTF8(File &f);
}  // namespace XN
