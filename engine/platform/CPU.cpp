#include "platform/CPU.h"

#include <sched.h>

namespace XN {
CPU Cpu;

CPU::CPU() {
  cpu_set_t set;
  CPU_ZERO(&set);
  Int count = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
  threads = count > 0 ? UInt(count) : 1;
}
}  // namespace XN
