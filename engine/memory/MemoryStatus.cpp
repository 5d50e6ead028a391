#include "memory/MemoryStatus.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include "memory/Memory.h"
#include "base/ProcField.h"

namespace XN {
// A "key: <number> kB" line of a proc file, in bytes.
static Bool ProcKiloBytes(const char *path, const char *key, ULong &bytes) {
  if (!ProcField(path, key, bytes)) return false;
  bytes *= 1024;
  return true;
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
