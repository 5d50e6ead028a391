#pragma once
// The floating-point mode every engine thread runs in. The engine's single-precision math runs
// on SSE; the mode lives in the thread's MXCSR register, so each thread sets it for itself.
namespace XN {
// Sets the calling thread's mode, keeping every other control bit (rounding, exception masks):
// the tutorial treats denormal inputs as zero and flushes denormal results to zero; the editor
// only treats denormal inputs as zero.
void SetFPUMode();
}  // namespace XN
