/*
 * Turns descriptor operations into system calls and holds the pointer that selects the table in
 * use. Opens, reads, writes, locks and syncs are repeated while errno is EINTR; the other calls
 * are issued once. Transfer counts come back as the system gave them, so the caller continues a
 * short read or write.
 */
#include "file/FileCalls.h"

#include "base/Fcntl.h"
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace XN {
int FileCalls::open(CChar8 *path, int flags, int mode) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

Long FileCalls::read(int fd, Ptr data, Long n) {
  ssize_t r;
  do r = ::read(fd, data, size_t(n));
  while (r < 0 && errno == EINTR);
  return r;
}

Long FileCalls::write(int fd, CPtr data, Long n) {
  ssize_t w;
  do w = ::write(fd, data, size_t(n));
  while (w < 0 && errno == EINTR);
  return w;
}

Long FileCalls::seek(int fd, Long offset) { return lseek(fd, off_t(offset), SEEK_SET); }

Long FileCalls::length(int fd) {
  struct stat st;
  return fstat(fd, &st) || S_ISDIR(st.st_mode) ? -1 : Long(st.st_size);
}

Bool FileCalls::lock(int fd) {
  int r;
  do r = flock(fd, LOCK_EX | LOCK_NB);
  while (r && errno == EINTR);
  return !r;
}

Bool FileCalls::truncate(int fd, Long length) { return !ftruncate(fd, off_t(length)); }

Bool FileCalls::sync(int fd) {
  int r;
  do r = fsync(fd);
  while (r && errno == EINTR);
  return !r;
}

// Offset 0 with length 0 covers the whole file, through its end.
void FileCalls::writeBack(int fd) { sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

// Not repeated on EINTR: Linux has already released the number, which another thread may have
// reopened.
void FileCalls::close(int fd) { ::close(fd); }

static FileCalls SystemCalls;
static FileCalls *UsedCalls = &SystemCalls;

FileCalls &FileCallsUsed() { return *UsedCalls; }
void FileCallsSet(FileCalls *calls) { UsedCalls = calls ? calls : &SystemCalls; }
}  // namespace XN
