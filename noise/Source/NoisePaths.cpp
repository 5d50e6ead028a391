#include "NoisePaths.h"

#include <atomic>

#include "platform/CPU.h"

namespace noise {
namespace {
std::atomic<XN::Int> &ActivePath() {
  static std::atomic<XN::Int> path{XN::Int(BestNoisePath())};
  return path;
}
}  // namespace

NoisePath BestNoisePath() {
  if (XN::Cpu.flags & XN::CPU_AVX2) return NoisePath::AVX2;
  if (XN::Cpu.flags & XN::CPU_SSE2) return NoisePath::SSE2;
  return NoisePath::Scalar;
}

NoisePath ActiveNoisePath() { return NoisePath(ActivePath().load(std::memory_order_relaxed)); }

NoisePath ForceNoisePath(NoisePath path) {
  if (path > BestNoisePath()) path = BestNoisePath();
  ActivePath().store(XN::Int(path), std::memory_order_relaxed);
  return path;
}
}  // namespace noise
