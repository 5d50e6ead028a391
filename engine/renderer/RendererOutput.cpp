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
    case SHOW_POSITION:
      if (!linearDepth || !MainShader.drawPos) return false;
      set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_NONE);
      MainShader.drawPos->draw(linearDepth.data());
      return true;
    case SHOW_COLOR: return phase == RT_DEFERRED && show(color);
    case SHOW_NORMAL: return show(normal);
    case SHOW_VELOCITY: return show(velocity);
    default: return false;
  }
}

Bool RendererClass::showLit() {
  // The light and ambient-occlusion buffers exist only with ambient occlusion.
  switch (showBuffer) {
    case SHOW_LIGHT:
    case SHOW_LIGHT_AO: return ambientOcclusion && show(light1s);
    case SHOW_AO: return ambientOcclusion && show(ambientOcclusion);
    case SHOW_LIT_COLOR: return show(color);
    default: return false;
  }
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
