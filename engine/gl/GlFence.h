#pragma once
// GlFence: a point in the GL command stream that the processor can wait for (how the device
// finishes a frame, or knows the GPU is past a use of some memory). Main thread only.
#include "base/Types.h"

namespace XN {
class GlFence {
 public:
  GlFence() = default;
  ~GlFence() { del(); }
  GlFence(const GlFence &) = delete;
  GlFence &operator=(const GlFence &) = delete;

  // Puts the fence after every command given so far (replacing an earlier one).
  void insert();
  void del();
  Bool is() const { return sync_ != nullptr; }
  // Waits up to timeout_ns nanoseconds for the GPU to pass the fence, flushing first; true
  // when it did (and for no fence), false on time-out or failure.
  Bool wait(ULong timeout_ns);

 private:
  void *sync_ = nullptr;
};
}  // namespace XN
