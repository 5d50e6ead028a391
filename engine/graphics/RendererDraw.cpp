/*
 * Stores the variation index and the default-shader flag, refreshing shaders only when the flag
 * changes.
 */
#include "graphics/Display.h"
#include "graphics/Renderer.h"

namespace XN {
void SetVariation(Int i) { Renderer.variationIndex = UInt(i - 1); }

void RendererDraw::defaultShaderFlag(Bool on) {
  if (defaultShaderFlag_ == on) return;
  defaultShaderFlag_ = on;
  D.refreshShaders();
}
}  // namespace XN
