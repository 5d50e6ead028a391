// The end of the renderer's frame: the buffers shown instead of the final image (showBuffer),
// the result brought into the destination (the post process without effect passes: the
// colour is composed over the destination with combine, else copied or drawn into it), and the
// depth rebuilt from the linear depth.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
Rect FullScreen() { return Rect({-D.w, -D.h}, {D.w, D.h}); }
}  // namespace

Bool RendererClass::postProcessSkippedNow() const { return combine && color.data() == destination.data(); }

Bool RendererClass::show(const ImageRTPtr &slot) {
  if (!slot) return false;
  if (D.stereo()) {
    color = slot;
  } else if (slot.data() != destination.data()) {
    slot->copyHwRect(*destination, true, FullScreen());
  }
  return true;
}

Bool RendererClass::showEarly() {
  switch (showBuffer) {
    case 1:
      if (!linearDepth || !MainShader.drawPos) return false;
      set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_NONE);
      MainShader.drawPos->draw(linearDepth.data());
      return true;
    case 2: return phase == RT_DEFERRED && show(color);
    case 3: return show(normal);
    case 4: return show(velocity);
  }
  return false;
}

Bool RendererClass::showLit() {
  // 5-7 show the light and ambient-occlusion buffers, which exist only with ambient occlusion.
  if (showBuffer >= 5 && showBuffer <= 7 && !ambientOcclusion) return false;
  if (showBuffer >= 5 && showBuffer <= 6) return show(light1s);
  if (showBuffer == 7) return show(ambientOcclusion);
  if (showBuffer == 8) return show(color);
  return false;
}

void RendererClass::postProcess() {
  D.alpha(ALPHA_NONE);
  // The scene composed over the destination.
  if (combine && color.data() != destination.data()) {
    set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(ALPHA_BLEND);
    if (MainShader.combine) MainShader.combine->draw(color.data());
    color = destination;
  }
  if (getMode) {
    getResult_ = color;
    return;
  }
  if (D.stereo()) return;
  if (color.data() != destination.data()) {
    if (color.data() == &mainColor || color->samples() > 1) {
      color->copyHwRect(*destination, true, FullScreen());
    } else {
      set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_NONE);
      if (MainShader.step) MainShader.step->set(1.0f);
      if (MainShader.drawA) MainShader.drawA->draw(color.data());
    }
  }
  color.clear();
}

void RendererClass::restoreDepth() {
  if (!depthRebuild) return;
  depthRebuild = false;
  ShaderTech *tech = MainShader.rebuildDepth[D.viewApplied.orthographic() ? 0 : 1];
  if (!linearDepth || !tech) return;
  D.colorWrite(0, 0);
  Byte previous = D.alpha(ALPHA_NONE);
  depthAlways(*tech, linearDepth.data());
  D.alpha(previous);
  D.colorWrite(0x0F, 0);
}
}  // namespace XN
