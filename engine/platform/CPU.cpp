/*
 * Fills the global Cpu while the static initialisers run, since its constructor calls create. The
 * thread count comes from the scheduler's affinity set, the flags and brand text from CPUID; on
 * builds for other processors those two are 0 and empty.
 */
#include "platform/CPU.h"

#include <sched.h>

#include "base/InitOrder.h"
#include "thread/FPUMode.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace XN {
__attribute__((init_priority(InitProcessor))) CPU Cpu;

namespace {
// Processors in the affinity set, with a set large enough for the machine.
UInt AffinityCount() {
  // sched_getaffinity fails when the set is smaller than the kernel's own, so the size doubles
  // until the call succeeds; a result of 0 makes create fall back to 1 thread.
  for (Int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t *set = CPU_ALLOC(cpus);
    if (!set) return 0;
    size_t size = CPU_ALLOC_SIZE(cpus);
    Int count = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : -1;
    CPU_FREE(set);
    if (count >= 0) return UInt(count);
  }
  return 0;
}

#if defined(__x86_64__) || defined(__i386__)
UInt Bit(unsigned reg, Int bit, UInt flag) { return reg >> bit & 1 ? flag : 0; }

UInt InstructionSets() {
  unsigned a, b, c, d;
  UInt flags = 0;
  Bool avx_state = false;  // the system saves the SSE and AVX register state
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    flags |= Bit(d, 23, CPU_MMX) | Bit(d, 25, CPU_SSE) | Bit(d, 26, CPU_SSE2) | Bit(c, 0, CPU_SSE3) |
             Bit(c, 19, CPU_SSE4_1) | Bit(c, 20, CPU_SSE4_2);
    // xgetbv faults as an invalid instruction unless this bit is set.
    if (c >> 27 & 1) {  // the system has enabled XGETBV
      unsigned lo, hi;
      __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
      // Bits 1 (SSE) and 2 (AVX) must both be set: 2 + 4 = 6.
      avx_state = (lo & 6) == 6;
    }
    if (avx_state) flags |= Bit(c, 28, CPU_AVX);
  }
  if (avx_state && __get_cpuid_count(7, 0, &a, &b, &c, &d)) flags |= Bit(b, 5, CPU_AVX2);
  if (__get_cpuid(0x80000001, &a, &b, &c, &d)) flags |= Bit(d, 31, CPU_3DNOW);
  return flags;
}

Str8 BrandText() {
  unsigned regs[13] = {};  // three leaves of four registers and a terminator
  // Gives 0 when the extended leaves are unsupported; the loop then does not run and the zeroed
  // array reads as an empty text.
  unsigned last = __get_cpuid_max(0x80000000, nullptr);
  for (unsigned leaf = 0x80000002; leaf <= last && leaf <= 0x80000004; leaf++) {
    unsigned *r = regs + (leaf - 0x80000002) * 4;
    __get_cpuid(leaf, &r[0], &r[1], &r[2], &r[3]);
  }
  CChar8 *text = reinterpret_cast<CChar8 *>(regs);
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') text++;
  return text;
}
#else
UInt InstructionSets() { return 0; }
Str8 BrandText() { return Str8(); }
#endif
}  // namespace

CPU &CPU::create() {
  flags = InstructionSets();
  UInt count = AffinityCount();
  threads = count ? count : 1;
  name = BrandText();
  SetFPUMode();
  return *this;
}
}  // namespace XN
