// File and folder changes over POSIX calls.
#include "file/FileChange.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Fcntl.h"
#include "file/DiskPath.h"
#include "file/FindFile.h"
#include "file/FullPath.h"
#include "memory/Mems.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

namespace XN {
constexpr Int CreateFoldersLimit = 1024;  // characters of a path CreateFolders handles
constexpr Int MoveCopyStep = 128 << 10;   // bytes per step of a move across file systems

Bool FileAttribSet(const Str &path, Byte bits) {
  Char8 sys[DiskPathSize];
  struct stat st;
  if (!DiskPathExisting(path, sys) || stat(sys, &st)) return false;
  mode_t mode = st.st_mode & 07777;
  mode_t wanted = bits & FILE_ATTR_READ_ONLY ? mode & ~mode_t(0222) : mode | S_IWUSR;
  if (wanted != mode && chmod(sys, wanted)) return false;
  return (FileAttribGet(path) & FILE_ATTR_HIDDEN) == (bits & FILE_ATTR_HIDDEN);
}

Bool FileTimeSet(const Str &path, const DateTime &time) {
  Char8 sys[DiskPathSize];
  if (!time.valid() || !DiskPathExisting(path, sys)) return false;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(time.seconds1970()), 0}};
  return !utimensat(AT_FDCWD, sys, times, 0);
}

Bool FolderCreate(const Str &path) {
  Char8 sys[DiskPathSize];
  return DiskPathWritten(path, sys) && !mkdir(sys, 0777);
}

// Whether the path names a symbolic link (not what it points to).
static Bool IsSymbolicLink(CChar8 *sys) {
  struct stat st;
  return !lstat(sys, &st) && S_ISLNK(st.st_mode);
}

Bool FolderRemove(const Str &path) {
  Char8 sys[DiskPathSize];
  if (!DiskPathExisting(path, sys)) return false;
  if (!IsSymbolicLink(sys)) return !rmdir(sys);
  struct stat st;
  return !stat(sys, &st) && S_ISDIR(st.st_mode) && !unlink(sys);
}

Bool CreateFolders(const Str &path) {
  if (!path.length()) return true;
  Str whole = path;
  whole.tailSlash(false);
  for (Int i = 1; i < whole.length() && i < CreateFoldersLimit; i++)
    if (PathSeparator(whole[i]) && whole[i - 1] != ':') FolderCreate(Str(whole).clip(i));
  return whole.length() < CreateFoldersLimit && FolderCreate(whole);
}

Bool FileDelete(const Str &path) {
  Char8 sys[DiskPathSize];
  struct stat st;
  if (!DiskPathExisting(path, sys) || lstat(sys, &st) || S_ISDIR(st.st_mode)) return false;
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return false;  // read-only files stay
  return !unlink(sys);
}

Bool FolderEmpty(const Str &path) {
  if (!path.length()) return false;
  Bool ok = true;
  for (FindFile find(path); find.next();) {
    if (find.type == FILE_KIND_FOLDER) ok = FolderDelete(find.pathName()) && ok;
    else ok = FileDelete(find.pathName()) && ok;
  }
  return ok;
}

Bool FolderDelete(const Str &path) {
  Char8 sys[DiskPathSize];
  if (DiskPathExisting(path, sys) && IsSymbolicLink(sys)) return FolderRemove(path);  // the target stays
  return FolderEmpty(path) && FolderRemove(path);
}

Bool FileDeleteAny(const Str &path) {
  FileInfo info;
  if (!info.getDisk(path)) return false;
  if (info.type == FILE_KIND_FOLDER) return FolderDelete(path);
  return info.type == FILE_KIND_FILE && FileDelete(path);
}

// Flushes the folder that holds sys to the disk, so a rename in it is stored.
static Bool SyncFolderOf(CChar8 *sys) {
  Char8 folder[DiskPathSize];
  std::strcpy(folder, sys);
  Char8 *slash = std::strrchr(folder, '/');
  if (slash) slash[slash == folder ? 1 : 0] = 0;
  int fd = open(slash ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  Bool ok = !fsync(fd);
  close(fd);
  return ok;
}

// Copies the bytes of an open descriptor to another; false on any short transfer.
static Bool CopyDescriptor(int in, int out) {
  Mems<Byte> buffer;
  buffer.setNum(MoveCopyStep);
  for (;;) {
    ssize_t got;
    do got = read(in, buffer.data(), size_t(MoveCopyStep));
    while (got < 0 && errno == EINTR);
    if (got <= 0) return !got;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(out, buffer.data() + done, size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
    }
  }
}

// A file moved to another file system: copied with its mode and write time, flushed, then the
// source deleted. On failure the copy is removed and the source stays.
static Bool MoveAcross(CChar8 *from, CChar8 *to) {
  struct stat st;
  if (lstat(from, &st) || !S_ISREG(st.st_mode)) return false;
  int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
  Bool ok = out >= 0 && CopyDescriptor(in, out);
  if (out >= 0) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ok = !futimens(out, times) && !fsync(out) && ok;
    ok = !close(out) && ok;
  }
  close(in);
  if (ok && SyncFolderOf(to) && !unlink(from)) return true;
  if (out >= 0) unlink(to);
  return false;
}

Bool FileRename(const Str &src, const Str &dest) {
  Str from_path = MakeFullPath(src), to_path = MakeFullPath(dest);
  if (!ComparePath(from_path, to_path, true)) return true;
  Char8 from[DiskPathSize], to[DiskPathSize];
  if (!DiskPathExisting(from_path, from) || !DiskPathWritten(to_path, to)) return false;
  struct stat existing;
  if (!lstat(to, &existing) && S_ISREG(existing.st_mode) && !(existing.st_mode & S_IWUSR)) return false;
  if (!rename(from, to)) return SyncFolderOf(to);
  return errno == EXDEV && MoveAcross(from, to);
}
}  // namespace XN
