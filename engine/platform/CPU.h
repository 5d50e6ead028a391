#pragma once
// What the engine knows of the processor, filled once by a static initialiser that runs before
// every other engine global (InitOrder.h), so it is valid before the program's entry point:
// how many hardware threads the process may use, which vector instruction sets the processor
// has, and its brand text. Building it also sets the floating-point mode of the thread that
// runs the static initialisers (the main thread; SetFPUMode).
#include "base/Types.h"
#include "string/Str8.h"

namespace XN {
// Instruction sets (bits of CPU::flags).
enum CPU_FLAG : UInt {
  CPU_MMX = 0x1,
  CPU_3DNOW = 0x2,
  CPU_SSE = 0x4,
  CPU_SSE2 = 0x8,
  CPU_SSE3 = 0x10,
  CPU_SSE4_1 = 0x20,
  CPU_SSE4_2 = 0x40,
  CPU_AVX = 0x80,   // only when the system saves the AVX registers, so AVX code can run
  CPU_AVX2 = 0x100,  // the same
};

class CPU {
 public:
  CPU() { create(); }
  // Fills the fields and sets the calling thread's floating-point mode.
  CPU &create();

  // Processors in the process's affinity set (all of them, however many); at least 1.
  UInt threads = 1;
  UInt flags = 0;  // CPU_FLAG bits; 0 on processors other than x86
  Str8 name;       // the brand text without leading white space; empty when there is none
};
extern CPU Cpu;
}  // namespace XN
