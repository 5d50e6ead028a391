// Ambient occlusion: the frame's AO slot (type "ONE", the render size reduced by the display's
// ambientRes) filled per eye from the linear depth (and the normals), reduced first when they are
// larger, optionally blurred; drawn only over geometry (a GREATER depth test against the
// one-sample depth-stencil) when that target has the AO's size and showBuffer does not show
// the AO or the light. Pixels the test keeps out hold 1 (nothing hidden).
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "renderer/EffectPasses.h"
#include "renderer/RendererParts.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// Binds target (with ds when given, else alone), fills it with 1 and draws tech from src per
// eye (in stereo the eye's rectangle, with the eye's view to rebuild positions in).
void AoDraw(RendererClass &r, ImageRT &target, ImageRT *ds, ShaderTech *tech, const Image *src) {
  r.set(&target, nullptr, nullptr, nullptr, ds, false);
  D.clearCol(Color(255, 255, 255, 255));
  if (!D.stereo()) return tech->draw(src);
  for (Int eye = 1; eye >= 0; eye--) {
    r.eyeSetup(eye);
    tech->draw(src, &D.viewEyeRect[eye]);
  }
  r.eyeEnd();
}
}  // namespace

Bool RendererClass::hasAmbientOcclusion() const {
  Vec amb = D.ambColor();
  Flt most = amb.x > amb.y ? (amb.x > amb.z ? amb.x : amb.z) : (amb.y > amb.z ? amb.y : amb.z);
  return D.ambientMode() && most > 0.01f && D.shaderModel != SM_2 && linearDepth && !postProcessSkippedNow();
}

void RendererClass::ambientOcclusionPass() {
  if (!linearDepth) return;
  ShaderAmbientOcclusion.load();
  D.alpha(ALPHA_NONE);
  VecI2 size = EffectTargetSize(D.resolution(), D.renderRes, D.ambientRes());
  ambientOcclusion.get(size.x, size.y, RT_ONE, 1);
  // Normals and depth at the AO's size.
  ImageRTPtr nrm, pos;
  if (normal && normal->size().x > size.x) {
    nrm.get(size.x, size.y, RT_RGB, 1);
    EffectDraw(*nrm, MainShader.draw, *normal);
  }
  if (linearDepth->size().x > size.x) {
    pos.get(size.x, size.y, RT_F16, 1);
    EffectDraw(*pos, MainShader.draw, *linearDepth);
  }
  MainShader.nrm->image = nrm ? nrm.data() : normal.data();
  MainShader.pos->image = pos ? pos.data() : linearDepth.data();
  Int q = D.ambientMode() - 1;
  ShaderTech *tech = ShaderAmbientOcclusion.ao[q < 0 ? 0 : q > 3 ? 3 : q][D.ambientVariant ? 1 : 0][D.ambientNormal && normal ? 1 : 0];
  Int quality = D.ambientQuality();
  ShaderTech *blur = quality >= 1 && quality <= 3 ? ShaderAmbientOcclusion.aoBlur[quality - 1] : nullptr;
  // Over geometry only, unless the AO or the light is what the frame shows.
  Bool test = depth1s && depth1s->size().x == size.x && depth1s->size().y == size.y && showBuffer != 6 && showBuffer != 7 &&
              (!color || color->samples() <= 1 || (RendererParts.used().skyVisible() && !D.viewApplied.orthographic()));
  ImageRT *ds = test ? depth1s.data() : nullptr;
  if (test) D.depthTestOnly(false);
  AoDraw(*this, *ambientOcclusion, ds, tech, linearDepth.data());
  nrm.clear();
  pos.clear();
  MainShader.nrm->image = nullptr;
  MainShader.pos->image = linearDepth.data();
  if (blur) {
    ImageRTPtr other;
    other.get(size.x, size.y, RT_ONE, 1);
    AoDraw(*this, *other, ds, blur, ambientOcclusion.data());
    ambientOcclusion = other;
  }
  if (test) D.depthDefaults();
}
}  // namespace XN
