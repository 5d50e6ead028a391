/*
 * Compares what the CPU class reports about the machine with independent sources: the scheduler's
 * affinity mask and the nproc tool for the thread count, /proc/cpuinfo for the instruction sets,
 * and the cpuid instruction for the brand text. Most checks read the global Cpu, while one
 * constructs a new CPU under a changed affinity. The last test reads the floating-point control
 * register of the thread that runs it.
 */
#include "platform/CPU.h"

#include <gtest/gtest.h>
#include <cpuid.h>
#include <sched.h>
#include <xmmintrin.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/Variant.h"

using namespace XN;

namespace {
// A line of /proc/cpuinfo ("flags", "model name") for the first processor, after its colon.
std::string CpuInfo(const std::string &key) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, key.size(), key) == 0 && line.find(':') != std::string::npos) {
      size_t start = line.find_first_not_of(" \t", line.find(':') + 1);
      return start == std::string::npos ? "" : line.substr(start);
    }
  return "";
}
}  // namespace

TEST(CPU, ThreadsAreTheProcessorsTheProcessMayUse) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  EXPECT_EQ(Cpu.threads, UInt(CPU_COUNT(&set)));
  EXPECT_GE(Cpu.threads, 1u);
  // What the system's own tool reports for this process.
  if (FILE *nproc = popen("env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc", "r")) {
    unsigned reported = 0;
    EXPECT_EQ(fscanf(nproc, "%u", &reported), 1);
    pclose(nproc);
    EXPECT_EQ(Cpu.threads, reported);
  }
}

// EXPECT_EXIT runs the block in a child process, so the narrowed affinity does not reach the test
// program. The child hands its thread count back as the exit code, and 100 marks a failed
// sched_setaffinity.
TEST(CPUDeathTest, OneProcessorAllowedGivesOneThread) {
  EXPECT_EXIT(
      {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof(one), &one)) _exit(100);
        _exit(int(CPU().threads));
      },
      testing::ExitedWithCode(1), "");
}

TEST(CPU, FlagsAreTheProcessorsInstructionSets) {
  // The list is wrapped in spaces so that a name can be searched with a space on both sides;
  // without them "sse" would also be found inside "sse2".
  std::istringstream flags(" " + CpuInfo("flags") + " ");
  std::string all = flags.str();
  if (CpuInfo("flags").empty()) GTEST_SKIP() << "no x86 flags in /proc/cpuinfo";
  struct Set {
    const char *name;
    UInt flag;
  } sets[] = {{"mmx", CPU_MMX},       {"3dnow", CPU_3DNOW},     {"sse", CPU_SSE},
              {"sse2", CPU_SSE2},     {"pni", CPU_SSE3},        {"sse4_1", CPU_SSE4_1},
              {"sse4_2", CPU_SSE4_2}, {"avx", CPU_AVX},         {"avx2", CPU_AVX2}};
  for (const Set &s : sets)
    EXPECT_EQ((Cpu.flags & s.flag) != 0, all.find(" " + std::string(s.name) + " ") != std::string::npos) << s.name;
  EXPECT_EQ(Cpu.flags & ~0x1FFu, 0u);
}

TEST(CPU, NameIsTheBrandText) {
  // The 48 bytes of the three brand leaves; the kernel's "model name" may be a different text
  // under a hypervisor, so the leaves are read here directly.
  unsigned regs[13] = {};
  if (__get_cpuid_max(0x80000000, nullptr) < 0x80000004) {
    EXPECT_EQ(Cpu.name.length(), 0);
    return;
  }
  // Each leaf fills four registers of 4 bytes, so three leaves take regs[0] to regs[11]. regs[12]
  // stays zero and ends the text when the brand uses all 48 bytes.
  for (unsigned i = 0; i < 3; i++) __get_cpuid(0x80000002 + i, &regs[i * 4], &regs[i * 4 + 1], &regs[i * 4 + 2], &regs[i * 4 + 3]);
  std::string brand = reinterpret_cast<const char *>(regs);
  brand.erase(0, brand.find_first_not_of(" \t"));
  ASSERT_FALSE(brand.empty());
  ASSERT_TRUE(static_cast<const char *>(Cpu.name));
  EXPECT_EQ(std::string(static_cast<const char *>(Cpu.name)), brand);
  EXPECT_LE(Cpu.name.length(), 48);
}

TEST(CPUVariants, MainThreadRunsInTheProgramsFloatingPointMode) {
  constexpr UInt DenormalsAreZero = 0x40, FlushToZero = 0x8000;
  EXPECT_EQ(_mm_getcsr() & (DenormalsAreZero | FlushToZero),
            EditorBuild() ? DenormalsAreZero : DenormalsAreZero | FlushToZero);
}
