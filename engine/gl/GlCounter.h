#pragma once
// GlCounter: a table that counts every GL call, put in front of the table in use while the
// counter lives, so tests count the calls the device makes and benchmarks quote them. Each
// entry adds one to its function's count and to the GL calls of the device's frame record
// (GlDevice.h), and calls the table that was in use.
//
// One counter at a time, on the main thread; the table in front of it must stay in use (and
// alive) until the counter ends, which puts it back.
#include "gl/GlCalls.h"

namespace XN {
class GlCounter {
 public:
  GlCounter();
  ~GlCounter();
  GlCounter(const GlCounter &) = delete;
  GlCounter &operator=(const GlCounter &) = delete;

  // Calls of fn since the start or the last reset.
  Long calls(GL_FUNCTION fn) const;
  // Calls of every function.
  Long total() const;
  // Draw calls: DrawArrays, DrawElements, DrawElementsBaseVertex and DrawRangeElements.
  Long draws() const;
  void reset();
};
}  // namespace XN
