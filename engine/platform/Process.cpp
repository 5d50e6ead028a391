#include "platform/Process.h"

#include <dirent.h>
#include "base/Fcntl.h"
#include <poll.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "memory/Memc.h"
#include "memory/Sort.h"

namespace XN {
namespace {
Int CompareId(const UInt &a, const UInt &b) { return a < b ? -1 : a > b; }

// The process has not ended: its state in /proc/PID/stat (readable for every process) is
// neither zombie nor dead.
Bool Running(UInt pid) {
  Char8 path[32], stat[512];
  std::snprintf(path, sizeof(path), "/proc/%u/stat", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t n = read(fd, stat, sizeof(stat) - 1);
  close(fd);
  if (n <= 0) return false;
  stat[n] = 0;
  // "pid (name) state ...": the name may hold anything, the state follows its last ')'.
  CChar8 *end = std::strrchr(stat, ')');
  return end && end[1] == ' ' && end[2] != 'Z' && end[2] != 'X' && end[2];
}

Long NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return Long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Waits on a process descriptor, which becomes readable when the process ends.
Bool WaitDescriptor(int fd, Int time) {
  Long end = NowMs() + (time > 0 ? time : 0);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, time < 0 ? -1 : int(end - NowMs() > 0 ? end - NowMs() : 0));
    if (r >= 0 || errno != EINTR) return r > 0;
  }
}
}  // namespace

Bool ProcessList(Memc<UInt> &ids) {
  ids.clear();
  DIR *dir = opendir("/proc");
  if (!dir) return false;
  while (dirent *entry = readdir(dir)) {
    UInt id = 0;
    CChar8 *c = entry->d_name;
    for (; *c >= '0' && *c <= '9' && id < 100000000u; c++) id = id * 10 + UInt(*c - '0');
    if (!*c && c != entry->d_name) ids.add(id);
  }
  closedir(dir);
  Sort(ids.data(), ids.elms(), sizeof(UInt), CompareId);
  return true;
}

Bool ProcessWait(UInt pid, Int time) {
  int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (fd >= 0) {
    Bool ended = WaitDescriptor(fd, time);
    close(fd);
    return ended;
  }
  if (errno == ESRCH) return true;
  // Without process descriptors (kernels before 5.3) the state is looked at every 10 ms.
  Long end = NowMs() + time;
  while (Running(pid)) {
    if (time >= 0 && NowMs() >= end) return false;
    usleep(10000);
  }
  return true;
}

Bool IsElevated() { return geteuid() == 0; }
}  // namespace XN
