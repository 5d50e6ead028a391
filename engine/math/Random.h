#pragma once
// The engine's pseudo-random generator: a 128-bit xorshift128+ state that copies bitwise.
#include "base/Types.h"

namespace XN {
struct Random {
  ULong state[2];

  Random() : Random(0, 0) {}
  Random(ULong w0, ULong w1) : state{w0, w1} { fix(); }

  void fix();        // a state of all zeros becomes (1, 0)
  void randomize();  // fills the state from the operating system's random source

  UInt next() { return UInt(next64()); }
  ULong next64();
  UInt below(UInt n) { return n ? next() % n : 0; }
  Int range(Int min, Int max) { return Int(UInt(min) + below(UInt(max) - UInt(min) + 1)); }
};

// The generator shared by everything that does not need a sequence of its own.
extern Random GlobalRandom;
}  // namespace XN
