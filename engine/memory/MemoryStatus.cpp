#include "memory/MemoryStatus.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "memory/Memory.h"

namespace XN {
// Reads "key: <number> kB" from a /proc text file without the heap (the out-of-memory report
// calls this when the heap is exhausted). Returns false when the key is absent.
static Bool ProcKiloBytes(const char *path, const char *key, ULong &bytes) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[8192];
  ssize_t n = read(fd, buf, sizeof(buf) - 1);
  close(fd);
  if (n <= 0) return false;
  buf[n] = 0;
  size_t key_len = strlen(key);
  for (char *line = buf; line && *line;) {
    if (!strncmp(line, key, key_len) && line[key_len] == ':') {
      bytes = strtoull(line + key_len + 1, nullptr, 10) * 1024;
      return true;
    }
    line = strchr(line, '\n');
    if (line) line++;
  }
  return false;
}

Bool MemoryStatus(MemStats &stats) {
  Zero(stats);
  struct sysinfo si;
  if (sysinfo(&si)) return false;
  ULong unit = si.mem_unit ? si.mem_unit : 1;
  stats.total_phys = ULong(si.totalram) * unit;
  if (!ProcKiloBytes("/proc/meminfo", "MemAvailable", stats.avail_phys))
    stats.avail_phys = ULong(si.freeram + si.bufferram) * unit;
  stats.total_page = stats.total_phys + ULong(si.totalswap) * unit;
  stats.avail_page = stats.avail_phys + ULong(si.freeswap) * unit;
  if (stats.total_phys)
    stats.usage = Byte((stats.total_phys - stats.avail_phys) * 100 / stats.total_phys);

  // Address space: the limit the process runs under (user space is 2^47 bytes on x86-64).
  ULong limit = 1ull << 47;
  struct rlimit rl;
  if (!getrlimit(RLIMIT_AS, &rl) && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < limit) limit = rl.rlim_cur;
  ULong used = 0;
  ProcKiloBytes("/proc/self/status", "VmSize", used);
  stats.total_virtual = limit;
  stats.avail_virtual = used < limit ? limit - used : 0;
  return true;
}
}  // namespace XN
