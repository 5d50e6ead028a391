#pragma once
// KeptTargets: the renderer's bound colour and depth targets and its viewport choice, taken at
// construction and bound again (RendererClass::set) when it ends, so that drawing into a target
// of its own leaves the caller's targets as they were. keep false takes and restores nothing.
// Main thread.
#include "graphics/Renderer.h"

namespace XN {
class KeptTargets {
 public:
  explicit KeptTargets(Bool keep = true) : keep_(keep) {
    if (!keep) return;
    for (Int i = 0; i < 4; i++) color_[i] = Renderer.curColor[i];
    depth_ = Renderer.curDepth;
    full_ = Renderer.viewportFull;
  }
  ~KeptTargets() {
    if (keep_) Renderer.set(color_[0], color_[1], color_[2], color_[3], depth_, !full_);
  }
  KeptTargets(const KeptTargets &) = delete;
  KeptTargets &operator=(const KeptTargets &) = delete;

 private:
  Bool keep_, full_ = true;
  Image *color_[4] = {};
  ImageRT *depth_ = nullptr;
};
}  // namespace XN
