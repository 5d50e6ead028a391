// Stencil shadows (shadow mode 2): the callback draws the shadow volumes of its objects in
// render mode RM_STENCIL_SHADOW into the low five bits of the scene's stencil, which start at
// ShadowStencilLit over the view (set by drawing, so the higher bits' marks stay for the later
// stages); volumes count pixels in shadow up or down (z-fail), so a pixel is lit where they
// still read it.
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/Shadow.h"
#include "renderer/ShadowPass.h"
#include "graphics/ShaderParam.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
constexpr Byte StencilSetLow = 7, StencilCount = 9;  // the low five bits replaced; z-fail counting
}  // namespace

UInt ShadowStencil(const Vec &light_pos_in_view) {
  if (D.shadowMode() != 2 || !Renderer.curDepth) return 0;
  ImageRT *depth = Renderer.curDepth;
  Image *color[4] = {Renderer.curColor[0], Renderer.curColor[1], Renderer.curColor[2], Renderer.curColor[3]};
  RENDER_MODE mode = Renderer.mode;
  if (MainShader.shdStencilVec) MainShader.shdStencilVec->set(light_pos_in_view);
  if (MainShader.shdStencilRange) MainShader.shdStencilRange->set(Vec2(D.viewApplied.range * 16 - 0.2f, 0));
  for (Int t = 0; t < 4; t++) D.colorWrite(0, Byte(t));
  D.cull(false);
  D.depth(false);
  D.stencil(StencilSetLow);
  D.stencilRef(ShadowStencilLit);
  ShaderDrawColor(Vec4(0, 0, 0, 0), &D.viewRectScreen);
  D.depth(true);
  D.depthWrite(false);
  D.depthFunc(2);  // LESS
  D.stencil(StencilCount);
  D.stencilRef(ShadowStencilLit);
  Renderer.setMode(RM_STENCIL_SHADOW);
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    Renderer.eyeSetup(eye);
    Renderer.drawScene();
  }
  Renderer.eyeEnd();
  Renderer.setMode(mode);
  for (Int t = 0; t < 4; t++) D.colorWrite(0x0F, Byte(t));
  D.depthDefaults();
  UInt flags = SHADOW_STENCIL;
  // Soft shadows: the stencil into the shadow buffer (1 where lit), then blurred.
  if (D.shadowSoft() && MainShader.setCol) {
    Renderer.shadow[0].get(depth->size().x, depth->size().y, RT_ONE, 1);
    if (Renderer.shadow[0] && Renderer.shadow[0]->samples() == depth->samples()) {
      Renderer.set(Renderer.shadow[0].data(), nullptr, nullptr, nullptr, depth, true);
      D.clearCol(Color(0, 0, 0, 0));
      D.depth(false);
      D.alpha(ALPHA_NONE);
      D.stencil(ShadowStencilTest);
      D.stencilRef(ShadowStencilLit);
      for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
        ShadowEyeRects[eye] = D.stereo() ? D.viewEyeRect[eye] : D.viewRectScreen;
        ShadowEyeDrawn[eye] = true;
        ShaderDrawColor(Vec4(1, 1, 1, 1), &ShadowEyeRects[eye]);
      }
      for (Int eye = D.eyeCount(); eye < 2; eye++) ShadowEyeDrawn[eye] = false;
      D.stencil(0);
      ShadowBlur();
      flags |= SHADOW_BUFFER;
    }
    Renderer.set(color[0], color[1], color[2], color[3], depth, true);
    D.depthDefaults();
  }
  return flags;
}
}  // namespace XN
