/*
 * Holds the process-wide choice of noise path and a count of lane rows. The choice starts at the
 * best path the CPU flags allow, and ForceNoisePath can set it no higher.
 */
#include "NoisePaths.h"

#include <atomic>

#include "NoiseLanes.h"
#include "platform/CPU.h"

namespace noise {
namespace {
std::atomic<XN::Int> &ActivePath() {
  static std::atomic<XN::Int> path{XN::Int(BestNoisePath())};
  return path;
}

std::atomic<XN::ULong> LaneRows{0};
}  // namespace

void CountLaneRow() { LaneRows.fetch_add(1, std::memory_order_relaxed); }
XN::ULong LaneRowsTaken() { return LaneRows.load(std::memory_order_relaxed); }

NoisePath BestNoisePath() {
  if (XN::Cpu.flags & XN::CPU_AVX2) return NoisePath::AVX2;
  if (XN::Cpu.flags & XN::CPU_SSE2) return NoisePath::SSE2;
  return NoisePath::Scalar;
}

NoisePath ActiveNoisePath() { return NoisePath(ActivePath().load(std::memory_order_relaxed)); }

NoisePath ForceNoisePath(NoisePath path) {
  // Relies on NoisePath values that rise with what the CPU must support.
  if (path > BestNoisePath()) path = BestNoisePath();
  ActivePath().store(XN::Int(path), std::memory_order_relaxed);
  return path;
}
}  // namespace noise
