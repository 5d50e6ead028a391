/*
 * Reads, replaces and creates files and folders through plain POSIX calls, carrying on after short
 * or interrupted transfers. Each function reports success only after a final check of the whole
 * result, not of single steps.
 */
#include "platform/SystemFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Fcntl.h"
#include "memory/Memc.h"
#include "string/Str8.h"

namespace XN {
SYSTEM_READ ReadSystemFile(CChar8 *path, Memc<Byte> &out, Long limit) {
  out.del();
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? SYSTEM_READ_MISSING : SYSTEM_READ_FAILED;
  struct stat st;
  // The size must also fit the Int count that out takes; an empty file skips the read and succeeds
  // with out empty.
  Bool ok = !fstat(fd, &st) && S_ISREG(st.st_mode) && st.st_size <= limit && st.st_size < 0x7FFFFFFF;
  if (ok && st.st_size) {
    Long size = st.st_size, done = 0;
    out.setNum(Int(size));
    Byte *data = out.data();
    while (done < size) {
      ssize_t got = read(fd, data + done, size_t(size - done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += got;
    }
    // A file that changed size while it was read counts as unreadable.
    Char8 extra;
    ok = done == size && read(fd, &extra, 1) == 0;
  }
  close(fd);
  if (!ok) out.del();
  return ok ? SYSTEM_READ_OK : SYSTEM_READ_FAILED;
}

Bool ReplaceSystemFile(CChar8 *path, CPtr data, Long size, UInt mode) {
  Str8 temp = path;
  temp += ".new";
  int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  Long done = 0;
  while (done < size) {
    ssize_t put = write(fd, static_cast<const Byte *>(data) + done, size_t(size - done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += put;
  }
  // The flush comes before the rename, or a crash could leave path naming incomplete data; close
  // can still report a write error, so it counts too.
  Bool ok = done == size && !fsync(fd);
  ok &= !close(fd);
  ok = ok && !rename(temp, path);
  if (!ok) unlink(temp);
  return ok;
}

Bool MakeSystemFolders(CChar8 *path, UInt mode) {
  Int length = path ? Int(std::strlen(path)) : 0;
  if (!length) return false;
  Memc<Char8> walk;
  walk.setNum(length + 1);
  walk.copyFrom(path);
  Char8 *c = walk.data();
  // Starts at 1 so a leading '/' isn't cut to an empty path. For "/a/b" this makes "/a"; errors
  // are ignored, as the last step decides.
  for (Int i = 1; i < length; i++) {
    if (c[i] != '/') continue;
    c[i] = 0;
    mkdir(c, mode);
    c[i] = '/';
  }
  struct stat st;
  // EEXIST may also mean a plain file, hence the stat.
  return (!mkdir(c, mode) || errno == EEXIST) && !stat(c, &st) && S_ISDIR(st.st_mode);
}
}  // namespace XN
