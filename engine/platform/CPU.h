#pragma once
// What the engine knows of the processor, filled once by a static initialiser so it is valid
// before the program's entry point. For now: how many hardware threads the process may use,
// which sizes the engine's parallel work.
#include "base/Types.h"

namespace XN {
class CPU {
 public:
  CPU();  // fills the fields

  UInt threads;  // processors in the process's affinity set; at least 1
};
extern CPU Cpu;
}  // namespace XN
