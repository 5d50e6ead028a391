/*
 * Draws from a copy because reading the target being drawn to is undefined.
 */
#include "renderer/ScreenPass.h"

#include "graphics/Renderer.h"
#include "image/ImageRT.h"
#include "shader/ShaderTech.h"

namespace XN {
void DrawScreenPass(ShaderTech &tech) {
  ImageRTPtr src = Renderer.captureScreen();
  if (src) tech.draw(src.data());
}
}  // namespace XN
