#include "file/DiskPath.h"

#include <dirent.h>
#include "base/Fcntl.h"
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "file/FileCalls.h"
#include "string/OsText.h"
#include "string/CharCompare.h"

namespace XN {
Bool DiskPath(CChar *name, Char8 (&out)[DiskPathSize]) {
  if (!name || !name[0]) return false;
  Int used;
  Utf16ToUtf8(name, out, DiskPathSize, &used);
  if (name[used]) return false;  // cut short: refuse rather than open another path
  for (Char8 *c = out; *c; c++)
    if (*c == '\\') *c = '/';
  return true;
}

// The next code point of UTF-8 text ending at end; a byte that starts no valid sequence reads
// as U+FFFD on its own.
static UInt NextCodePoint(const Char8 *&s, const Char8 *end) {
  Byte b = Byte(*s++);
  if (b < 0x80) return b;
  Int more = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (more < 0 || end - s < more) return 0xFFFD;
  UInt c = b & (0x3F >> more);
  for (Int i = 0; i < more; i++) {
    Byte next = Byte(s[i]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (next & 0x3F);
  }
  s += more;
  return c;
}

// Two UTF-8 names equal without regard to case: characters of the 16-bit range by their
// case-insensitive ranks, others by code.
static Bool EqualNameCI(const Char8 *a, Int a_length, const Char8 *b, Int b_length) {
  const Char8 *a_end = a + a_length, *b_end = b + b_length;
  while (a < a_end && b < b_end) {
    UInt ca = NextCodePoint(a, a_end), cb = NextCodePoint(b, b_end);
    if (ca == cb) continue;
    if (ca > 0xFFFF || cb > 0xFFFF || !EqualCI(Char(ca), Char(cb))) return false;
  }
  return a == a_end && b == b_end;
}

// Finds in folder dir the entry equal to name without regard to case; the first such in byte
// order goes to match (which holds DiskPathSize bytes).
static Bool FindEntryCI(CChar8 *dir, const Char8 *name, Int length, Char8 *match, Int match_size) {
  DIR *d = opendir(dir);
  if (!d) return false;
  Bool found = false;
  while (dirent *e = readdir(d)) {
    Int e_length = Int(strlen(e->d_name));
    if (e_length >= match_size || !EqualNameCI(e->d_name, e_length, name, length)) continue;
    if (found && strcmp(e->d_name, match) >= 0) continue;
    memcpy(match, e->d_name, size_t(e_length) + 1);
    found = true;
  }
  closedir(d);
  return found;
}

Bool DiskPathFindCase(Char8 (&path)[DiskPathSize], Bool last_may_be_new) {
  Char8 found[DiskPathSize];
  // Usually the folder exists as spelled and only the last name differs: then the components
  // up to its last '/' (every one of which exists as spelled) are kept without a look at each.
  Long known = 0;
  if (const Char8 *slash = strrchr(path, '/'); slash && slash != path) {
    known = slash - path;
    memcpy(found, path, size_t(known));
    found[known] = 0;
    struct stat st;
    if (lstat(found, &st)) known = 0;
  }
  Int length = 0;
  const Char8 *p = path;
  if (*p == '/') found[length++] = '/';
  while (*p == '/') p++;
  while (*p) {
    const Char8 *end = strchr(p, '/');
    if (!end) end = p + strlen(p);
    Int part = Int(end - p);
    Int start = length && found[length - 1] != '/' ? length + 1 : length;  // after a '/'
    if (start + part >= DiskPathSize) return false;
    if (start > length) found[length] = '/';
    memcpy(found + start, p, size_t(part));
    found[start + part] = 0;
    struct stat st;
    Bool dots = (part == 1 && p[0] == '.') || (part == 2 && p[0] == '.' && p[1] == '.');
    if (!dots && end - path > known && lstat(found, &st)) {
      found[length] = 0;
      Char8 match[DiskPathSize];
      if (FindEntryCI(length ? found : ".", p, part, match, DiskPathSize - start)) {
        if (start > length) found[length] = '/';
        strcpy(found + start, match);
      } else if (!*end && last_may_be_new) {
        if (start > length) found[length] = '/';
        memcpy(found + start, p, size_t(part));
        found[start + part] = 0;
      } else {
        return false;
      }
    }
    length = Int(strlen(found));
    p = end;
    while (*p == '/') p++;
  }
  found[length] = 0;
  memcpy(path, found, size_t(length) + 1);
  return true;
}

Bool DiskPathExisting(CChar *name, Char8 (&out)[DiskPathSize]) {
  struct stat st;
  if (!DiskPath(name, out)) return false;
  return !lstat(out, &st) || (errno == ENOENT && DiskPathFindCase(out, false));
}

Bool DiskPathWritten(CChar *name, Char8 (&out)[DiskPathSize]) {
  struct stat st;
  if (!DiskPath(name, out)) return false;
  if (!lstat(out, &st)) return true;
  if (errno != ENOENT) return false;
  Char8 *slash = strrchr(out, '/');
  if (!slash) return true;  // a new name in the current directory
  if (slash == out) return true;  // a new name in "/"
  *slash = 0;
  Bool folder = !stat(out, &st) && S_ISDIR(st.st_mode);
  *slash = '/';
  return folder || DiskPathFindCase(out, true);
}

int DiskOpen(CChar *name, DISK_OPEN mode) {
  Char8 path[DiskPathSize];
  if (!DiskPath(name, path)) return -1;
  FileCalls &calls = FileCallsUsed();
  int flags = mode == DISK_OPEN_READ ? O_RDONLY : O_WRONLY | O_CREAT;
  int fd = calls.open(path, flags, 0666);
  if (fd < 0 && errno == ENOENT && DiskPathFindCase(path, mode != DISK_OPEN_READ)) fd = calls.open(path, flags, 0666);
  if (fd < 0 || mode == DISK_OPEN_READ) return fd;
  if (!calls.lock(fd) || (mode == DISK_OPEN_WRITE && !calls.truncate(fd, 0))) {
    calls.close(fd);
    return -1;
  }
  return fd;
}
}  // namespace XN
