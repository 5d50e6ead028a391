// FileRecycle over the freedesktop.org home trash.
#include "file/FileRecycle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/Fcntl.h"
#include "file/DiskPath.h"
#include "file/FullPath.h"
#include "platform/PathSplit.h"

namespace XN {
constexpr Int TrashNameTries = 10000;

// The trash folder in out; false when neither XDG_DATA_HOME nor HOME gives one that fits.
static Bool TrashFolder(Char8 (&out)[DiskPathSize]) {
  CChar8 *data = std::getenv("XDG_DATA_HOME");
  Int n;
  // A relative XDG_DATA_HOME is ignored and HOME is used instead.
  if (data && data[0] == '/') {
    n = std::snprintf(out, sizeof(out), "%s/Trash", data);
  } else {
    CChar8 *home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    n = std::snprintf(out, sizeof(out), "%s/.local/share/Trash", home);
  }
  // snprintf returns the length the whole text needs, so a value of DiskPathSize or more means the
  // path was cut.
  return n > 0 && n < DiskPathSize;
}

// Makes the folder and the folders above it, private to the user.
static Bool MakeFolders(Char8 *path) {
  // Starts past the leading '/' so that no empty path is made. Failures for the upper folders are
  // not checked here, because the last mkdir and stat reveal them.
  for (Char8 *c = path + 1; *c; c++) {
    if (*c != '/') continue;
    *c = 0;
    mkdir(path, 0700);
    *c = '/';
  }
  struct stat st;
  // EEXIST is also given for a plain file of that name, hence the folder test.
  return (!mkdir(path, 0700) || errno == EEXIST) && !stat(path, &st) && S_ISDIR(st.st_mode);
}

// Appends path escaped as a URL path (every byte but letters, digits, '/' and -_.!~*'() as %XX).
static Bool AppendEscaped(Char8 *out, Int size, CChar8 *path) {
  Int n = Int(std::strlen(out));
  // Read as unsigned bytes, so each byte of a UTF-8 sequence gives exactly two digits: C3 A9
  // becomes %C3%A9.
  for (const Byte *c = reinterpret_cast<const Byte *>(path); *c; c++) {
    Bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || std::strchr("/-_.!~*'()", *c);
    if (n + (plain ? 1 : 3) >= size) return false;
    if (plain) out[n++] = Char8(*c);
    else n += std::snprintf(out + n, size_t(size - n), "%%%02X", *c);
  }
  out[n] = 0;
  return true;
}

// The info file's text for an entry at sys deleted now (local time, as the layout asks).
static Bool InfoText(CChar8 *sys, Char8 *out, Int size) {
  std::time_t now = std::time(nullptr);
  std::tm local;
  if (!localtime_r(&now, &local)) return false;
  std::snprintf(out, size_t(size), "[Trash Info]\nPath=");
  if (!AppendEscaped(out, size, sys)) return false;
  Int n = Int(std::strlen(out));
  // strftime returns 0 when the text does not fit, which makes the whole record fail.
  Int added = Int(std::strftime(out + n, size_t(size - n), "\nDeletionDate=%Y-%m-%dT%H:%M:%S\n", &local));
  return added > 0;
}

static Bool WriteWhole(int fd, CChar8 *text) {
  for (Long left = Long(std::strlen(text)); left > 0;) {
    // write may take only part of the text, so the loop goes on from where it stopped.
    ssize_t put = write(fd, text, size_t(left));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text += put;
    left -= put;
  }
  return true;
}

Bool FileRecycle(const Str &path, Bool quiet) {
  (void)quiet;
  if (!path.length()) return false;
  Str full = MakeFullPath(path);
  Char8 sys[DiskPathSize], trash[DiskPathSize], files[DiskPathSize + 8], info[DiskPathSize + 8];
  struct stat entry, bin;
  // lstat looks at a symbolic link itself, and rename below moves the link, not its target.
  if (!IsFullPath(full) || !DiskPathExisting(full, sys) || lstat(sys, &entry)) return false;
  // Without this "/home/u/docs/" would give an empty name instead of "docs". "/" alone is kept,
  // gives an empty name and is refused below.
  for (Int n = Int(std::strlen(sys)); n > 1 && sys[n - 1] == '/';) sys[--n] = 0;
  CChar8 *name = std::strrchr(sys, '/') + 1;
  if (!name[0] || !TrashFolder(trash)) return false;
  std::snprintf(files, sizeof(files), "%s/files", trash);
  std::snprintf(info, sizeof(info), "%s/info", trash);
  // rename cannot move an entry to another file system, so the devices are compared before any
  // record is made.
  if (!MakeFolders(files) || !MakeFolders(info) || stat(files, &bin) || bin.st_dev != entry.st_dev) return false;
  Char8 text[2 * DiskPathSize];
  if (!InfoText(sys, text, Int(sizeof(text)))) return false;
  for (Int i = 1; i <= TrashNameTries; i++) {
    Char8 stored[DiskPathSize], record[DiskPathSize];
    Int a = i == 1 ? std::snprintf(stored, sizeof(stored), "%s/%s", files, name) : std::snprintf(stored, sizeof(stored), "%s/%s %d", files, name, i);
    // Skips the folder and its '/', so the record carries the same number as the entry: "a.txt 2"
    // goes with "a.txt 2.trashinfo".
    Int b = std::snprintf(record, sizeof(record), "%s/%s.trashinfo", info, stored + std::strlen(files) + 1);
    if (a >= DiskPathSize || b >= DiskPathSize) return false;
    // O_EXCL lets one process alone create the record, which reserves the name before the entry is
    // moved.
    int fd = open(record, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    struct stat taken;
    // An entry may lie in the trash without a record, and rename could replace it silently.
    Bool free_name = lstat(stored, &taken) && errno == ENOENT;
    // The record is flushed before the move, so its origin is on disk by the time the entry leaves
    // its place.
    Bool ok = free_name && WriteWhole(fd, text) && !fsync(fd);
    ok = !close(fd) && ok;
    if (ok && !rename(sys, stored)) return true;
    // The reserved record is withdrawn on failure; only a taken name moves on to the next number,
    // other failures end the call.
    unlink(record);
    if (!free_name) continue;
    return false;
  }
  return false;
}
}  // namespace XN
