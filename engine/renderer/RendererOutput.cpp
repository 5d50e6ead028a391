// The buffers a frame shows instead of its final image (showBuffer), and the depth rebuilt from
// the linear depth (show itself is with the post process).
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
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

Bool RendererClass::showWater() {
  switch (showBuffer) {
    case SHOW_WATER_COLOR: return show(water[0]);
    case SHOW_WATER_NORMAL: return show(water[1]);
    case SHOW_WATER_LIGHT: return show(water[3]);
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
