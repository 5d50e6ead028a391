/*
 * Brackets the drawing of shadow views and turns the finished maps into the screen-space buffer. A
 * pass object saves the scene's state, the builder draws its views, and the destructor restores
 * the state; the builder also stores its matrices in ShadowMatricesBuilt. Fill then loads those
 * matrices for each eye, draws the shadow technique and records the rectangles that the blur
 * reads.
 */
#include "renderer/ShadowPass.h"

#include <algorithm>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "renderer/Shadow.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
Rect ShadowEyeRects[2];
Bool ShadowEyeDrawn[2] = {};
namespace {
const RenderViewport *ShadowPassScene = nullptr;
}  // namespace

ShadowPass::ShadowPass() : mode_(Renderer.mode), depth_(Renderer.curDepth), view_(D.viewApplied) {
  for (Int i = 0; i < 4; i++) color_[i] = Renderer.curColor[i];
  Renderer.setMode(RM_SHADOW);
  D.alpha(ALPHA_NONE);
  // This points into the object itself, so it is valid only during the pass; passes must not nest,
  // as the destructor sets it to null.
  ShadowPassScene = &view_;
}

ShadowPass::~ShadowPass() {
  ShadowPassScene = nullptr;
  Renderer.setMode(mode_);
  Renderer.set(color_[0], color_[1], color_[2], color_[3], depth_, true);
  // The saved view goes back before the viewport and projection are rebuilt, and the camera
  // follows once the projection is in place.
  D.viewApplied = view_;
  D.viewportSet(Renderer.screenToPixel(D.viewRectScreen));
  ProjMatrix = view_.projection(D.shadowMode());
  SetProjMatrix(nullptr);
  SetCamera(CenterCameraMatrix, true);
  D.depthDefaults();
}

const RenderViewport *ShadowPass::SceneView() { return ShadowPassScene; }

const Matrix &ShadowPass::EyeCamera(Int eye) { return D.stereo() ? EyeMatrix[eye & 1] : CenterCameraMatrix; }

Bool ShadowPass::Fill(ShaderTech *tech, const Rect &rect) {
  const Image *pos = MainShader.pos ? MainShader.pos->image : nullptr;
  if (!tech || !pos || !pos->hw()) return false;
  Renderer.shadow[0].get(pos->size().x, pos->size().y, RT_ONE, 1);
  if (!Renderer.shadow[0]) return false;
  Renderer.set(Renderer.shadow[0].data(), nullptr, nullptr, nullptr, nullptr, true);
  MainShader.setShadowMapImage();  // the map as it is now (the targets may have been made again)
  D.depth(false);
  D.alpha(ALPHA_NONE);
  D.cull(false);
  // White means lit, so pixels outside the light's rectangle stay unshadowed.
  D.clearCol(Color(255, 255, 255, 255));
  Int eye_saved = Renderer.eye;
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    Rect r = rect;
    Renderer.eyeSetup(eye);
    if (D.stereo()) {
      const Rect &e = D.viewEyeRect[eye];
      // The light's rectangle is cut to the eye's part: x from -1 to 0.5 against an eye spanning
      // -1 to 0 leaves -1 to 0.
      r = Rect({std::max(r.min.x, e.min.x), std::max(r.min.y, e.min.y)}, {std::min(r.max.x, e.max.x), std::min(r.max.y, e.max.y)});
    }
    // Must follow eyeSetup, since the matrices are picked by Renderer.eye.
    ShadowSetMatrices();
    ShadowEyeRects[eye] = r;
    ShadowEyeDrawn[eye] = r.min.x < r.max.x && r.min.y < r.max.y;
    if (ShadowEyeDrawn[eye]) tech->draw(nullptr, &r);
  }
  // Without stereo this clears eye 1, so no flag from an earlier stereo fill remains.
  for (Int eye = D.eyeCount(); eye < 2; eye++) ShadowEyeDrawn[eye] = false;
  Renderer.eye = eye_saved;
  Renderer.eyeEnd();
  ShadowBlur();
  D.depthDefaults();
  return true;
}

ShadowMatrices ShadowMatricesBuilt;

void ShadowSetMatrices() {
  Int e = D.stereo() ? Renderer.eye & 1 : 0;
  if (MainShader.shdMatrix) MainShader.shdMatrix->set(ShadowMatricesBuilt.light[e]);
  // Point lights set viewCount to 0, so they write only the light matrix.
  for (Int i = 0; i < ShadowMatricesBuilt.viewCount; i++)
    if (MainShader.shdMatrix4[i]) MainShader.shdMatrix4[i]->set(ShadowMatricesBuilt.views[e][i]);
}
}  // namespace XN
