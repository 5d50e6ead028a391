#pragma once
// A fuzz target's check: the process aborts when it fails, so the fuzzer reports the input.
#include <cstdlib>

inline void Require(bool ok) {
  if (!ok) std::abort();
}
