// FindFile, FolderWalk and the drive list over opendir, readdir and fstatat.
#include "file/FindFile.h"

#include <dirent.h>
#include "base/Fcntl.h"
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "file/DiskPath.h"
#include "platform/PathSplit.h"
#include "string/Concat.h"
#include "string/TextCompare.h"
#include "string/Utf8.h"

namespace XN {
// The FileInfo of a stat record: a folder, or a file with its size; the write time in UTC.
static void InfoFromStat(const struct stat &st, CChar8 *name, FileInfo &info) {
  info.zero();
  Bool folder = S_ISDIR(st.st_mode);
  info.type = folder ? FILE_KIND_FOLDER : FILE_KIND_FILE;
  info.size = folder ? 0 : Long(st.st_size);
  // Read-only looks at the owner's write bit alone, whoever runs the program. The name must come
  // without its folder for the leading '.' to count.
  info.attributes = Byte((st.st_mode & S_IWUSR ? 0 : FILE_ATTR_READ_ONLY) | (name[0] == '.' ? FILE_ATTR_HIDDEN : 0));
  info.write_time.from1970s(Long(st.st_mtim.tv_sec));
}

// The system path of an existing entry: as spelled, else as the disk spells it.
static Bool ExistingDiskPath(const Str &path, Char8 (&sys)[DiskPathSize], struct stat &st) {
  if (!DiskPath(path, sys)) return false;
  // Only ENOENT leads to the search without regard to case; other errors fail at once. The second
  // stat uses sys as the search left it, so callers must go on with sys, not with path.
  return !stat(sys, &st) || (errno == ENOENT && DiskPathFindCase(sys, false) && !stat(sys, &st));
}

Bool DiskInfo(const Str &path, FileInfo &info) {
  info.zero();
  Char8 sys[DiskPathSize];
  struct stat st;
  if (!ExistingDiskPath(path, sys, st)) return false;
  const Char8 *slash = std::strrchr(sys, '/');
  // For "/a/b.txt" the name is "b.txt"; for "/" nothing follows the slash, so the whole path
  // serves as the name.
  InfoFromStat(st, slash && slash[1] ? slash + 1 : sys, info);
  return true;
}

void GetDrives(Memc<DriveInfo> &drives) {
  drives.clear();
  DriveInfo &root = drives.New();
  root.kind = DRIVE_KIND_DISK;
  root.path = u"/";
}

static Int CompareFindEntries(const FindFileEntry &a, const FindFileEntry &b) { return ComparePath(a.name, b.name); }

// Reads the folder whole: every entry but "." and "..", with what it is, its link flag, and
// the filter applied.
static void ListFolder(const Str &path, const Str &filter, Memc<FindFileEntry> &entries) {
  // An empty path skips the lookup below and lists the current directory through this default.
  Char8 sys[DiskPathSize] = ".";
  struct stat st;
  if (path.length() && !ExistingDiskPath(path, sys, st)) return;
  DIR *dir = opendir(sys);
  if (!dir) return;
  while (dirent *e = readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    Str name = FromUTF8(e->d_name);
    if (filter.length() && Compare(PathExtension(name), filter)) continue;
    struct stat own;
    // The entry itself is examined first, since a followed link could not be recognised as one. An
    // entry that vanished since readdir is left out.
    if (fstatat(dirfd(dir), e->d_name, &own, AT_SYMLINK_NOFOLLOW)) continue;
    Bool link = S_ISLNK(own.st_mode);
    if (link && fstatat(dirfd(dir), e->d_name, &st, 0)) st = own;  // a link to nothing: a file
    FindFileEntry &entry = entries.New();
    entry.name = name;
    entry.link = link;
    InfoFromStat(link ? st : own, e->d_name, entry.info);
  }
  closedir(dir);
  entries.sort(CompareFindEntries);
}

void FindFile::take(const FindFileEntry &entry) {
  name = entry.name;
  // Only the FileInfo part is assigned, so path, filter and the listing state survive each step.
  static_cast<FileInfo &>(*this) = entry.info;
  link_ = entry.link;
}

// Ends the listing, so next returns false; name, path, filter and the FileInfo fields keep their
// last values.
void FindFile::del() {
  entries_.del();
  at_ = 0;
  state_ = drive_index_ = 0;
  drive_kind = DRIVE_KIND_OTHER;
  link_ = false;
}

void FindFile::find(const Str &folder, const Str &extension) {
  del();
  filter = extension;
  path = folder;
  // The separator must be there because pathName simply joins path and name.
  path.tailSlash(true);
  ListFolder(path, filter, entries_);
  if (entries_.elms()) {
    // The first entry is loaded already, so its fields can be read before next. State 1 makes the
    // first next hand it out without advancing: with 3 entries, the calls give entries 0, 1 and 2,
    // then false.
    take(entries_[0]);
    state_ = 1;
  }
}

void FindFile::findDrives() {
  del();
  state_ = 2;
  drive_index_ = 1;
}

Bool FindFile::next() {
  if (state_ == 1) {
    state_ = 2;
    return true;
  }
  if (state_ != 2) return false;
  // The drives are fetched again on each call and only the index is kept. With one drive, index 1
  // gives drive 0 and becomes 2; the next call finds 1 < 1 false and ends the listing.
  if (drive_index_) {
    Memc<DriveInfo> drives;
    GetDrives(drives);
    if (drive_index_ - 1 < drives.elms()) {
      const DriveInfo &drive = drives[drive_index_ - 1];
      zero();
      name = drive.path;
      type = FILE_KIND_DRIVE;
      drive_kind = drive.kind;
      link_ = false;
      drive_index_++;
      return true;
    }
  } else if (at_ + 1 < entries_.elms()) {
    take(entries_[++at_]);
    return true;
  }
  // The fields of the last entry stay in place after the end.
  state_ = 0;
  return false;
}

// Each level of the recursion keeps its own whole listing in memory. A folder that cannot be read
// lists nothing and counts as walked, so false comes only from WALK_STOP.
Bool FolderWalk(const Str &path, FolderWalkFunc func, Ptr user) {
  for (FindFile entry(path); entry.next();) {
    if (entry.type == FILE_KIND_FOLDER) {
      WALK_RESULT result = func(entry, user);
      if (result == WALK_STOP) return false;
      // The path is taken from entry after the callback has run, so a callback that changes its
      // name or path changes where the walk goes.
      if (result == WALK_ENTER && !entry.symbolicLink() && !FolderWalk(entry.pathName(), func, user)) return false;
    } else if (entry.type == FILE_KIND_FILE || entry.type == FILE_KIND_ALT_FILE) {
      if (func(entry, user) == WALK_STOP) return false;
    }
  }
  return true;
}
}  // namespace XN
