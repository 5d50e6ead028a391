// The clouds' drawing: the layered clouds' dome, the volumetric clouds' march and shadow, and the
// renderer's clouds stage.
#include <algorithm>

#include "graphics/Camera.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "renderer/ShadowPass.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "math/Vec4.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// "CL[i]".
struct CloudsLayerParams {
  Vec4 color;
  Vec2 scale, position;
};
// Handed to the shader as one block: 16 + 8 + 8 bytes, without padding.
static_assert(sizeof(CloudsLayerParams) == 32);

// "Cloud".
struct CloudsVolumeParams {
  Flt shape0, shadow, shape2, density, height;
  Vec2 offset;
  Vec colorA, colorB;
  Flt range;
  Vec camPos;
};
// 20 + 8 + 24 + 4 + 12 bytes; a new member must match the shader's "Cloud".
static_assert(sizeof(CloudsVolumeParams) == 68);

// "Cloud" of clouds for a scene seen from cam_pos over range.
void CloudsWriteVolume(const VolumetricClouds &c, ShaderParam &param, Flt range, const Vec &cam_pos) {
  // Density has a floor of 2e-4. The height becomes relative to the camera in units of range: 0.77
  // with the camera at y = 100 and range 1000 passes 0.67.
  CloudsVolumeParams p{c.shape0, c.shadow, c.shape2, std::max(c.density, 2e-4f), c.height - cam_pos.y / range,
                       Vec2(-c.offset.x, -c.offset.y), c.colorA, c.colorB, range, cam_pos};
  param.setStruct(&p);
}

// "Vol" and "Vol1" = the clouds' volume and detail, repeating; all null again (with the sampler
// stages the draws set back) after the draws.
void CloudsBindVolumes(const Image *volume, const Image *detail) {
  // A null volume means unbind: both slots lose image and sampler. With a volume but no detail,
  // vol1 gets the sampler and a null image.
  for (ShaderImage *image : {MainShader.vol, MainShader.vol1})
    if (image) {
      image->image = image == MainShader.vol ? volume : detail;
      image->sampler = volume ? &SamplerPresetClouds : nullptr;
    }
  if (!volume) RestoreSamplerStates();
}

// Runs draw once per eye (the eye's viewport and projection in stereo), then the whole view again.
template <typename Draw> void CloudsPerEye(Draw draw) {
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    Renderer.eyeSetup(eye);
    draw();
  }
  Renderer.eyeEnd();
}
}  // namespace

void LayeredClouds::setShader() const {
  ShaderLayeredClouds.load();
  ShaderImage *images[MaxLayers] = {MainShader.col, MainShader.col1, MainShader.col2, MainShader.col3};
  for (Int i = 0; i < MaxLayers; i++) {
    const CloudLayer &l = layer[i];
    Bool on = i < layerCount_;
    // Unused layers are written too, with colour 0, so values of an earlier draw with more layers
    // do not linger.
    CloudsLayerParams p{on ? Vec4(l.color.r / 255.0f, l.color.g / 255.0f, l.color.b / 255.0f, l.color.a / 255.0f) : Vec4(0, 0, 0, 0),
                        Vec2(l.scale * 5, l.scale * 5), l.position};
    if (ShaderParam *param = ShaderLayeredClouds.cl[i]) param->setStruct(&p);
    if (images[i] && on) images[i]->image = l.image.get(), images[i]->sampler = &SamplerPresetWrap;
  }
}

void LayeredClouds::unbind() const {
  // Clears all four slots, whatever layerCount_ is now.
  for (ShaderImage *image : {MainShader.col, MainShader.col1, MainShader.col2, MainShader.col3})
    if (image) image->image = nullptr, image->sampler = nullptr;
  RestoreSamplerStates();
}

Bool LayeredClouds::inSky() const { return mergeWithSky && layerCount_ && layer[0].image && layer[0].color.a; }

void LayeredClouds::draw() const {
  if (!layerCount_ || (mergeWithSky && !Sky.fades()) || !Renderer.color || !dome_.triCount) return;
  setShader();
  // The mask counts only at raysState 2; CloudsVolumetric makes it just before calling this.
  Bool depth = Renderer.linearDepth.data(), mask = Sun.raysState == 2 && Renderer.sunRaysMask.data();
  // The early return on layerCount_ 0 keeps the first index valid. Three layers with depth
  // blending and no mask take clouds[2][1][0].
  ShaderTech *tech = ShaderLayeredClouds.clouds[layerCount_ - 1][depth && depthBlend_][mask];
  if (!tech) return;
  if (depth && depthBlend_) Sky.setFracParam();
  Flt range = D.viewApplied.range, radius = depth ? range * 0.9f : range;
  // With a mask the dome is drawn into two targets at once, colour and mask.
  Renderer.set(Renderer.color.data(), mask ? Renderer.sunRaysMask.data() : nullptr, nullptr, nullptr, Renderer.depth.data(), true);
  D.alpha(ALPHA_BLEND_DEC);
  // depthWrite returns the previous setting, kept to be put back at the end; the culling state is
  // read from D.cullOn before it changes.
  Bool depth_write = D.depthWrite(false), cull = D.cullOn;
  D.cull(true);
  CloudsPerEye([&] {
    SetDrawMatrix(Matrix().setScalePos(radius, CameraMatrix.pos));  // about each eye's camera
    tech->begin();
    dome_.set();
    dome_.drawRaw();
  });
  unbind();
  D.depthWrite(depth_write);
  D.cull(cull);
}

// Works in two passes: the march fills a cleared target of reduced size, then "CloudsDraw" blends
// it over the scene's colour. The shader, techniques and target are all obtained before the first
// binding or state change, so each early return leaves bindings and depth state as they were.
void VolumetricClouds::draw() const {
  if (!volume || volume->mode() != IMAGE_MODE_VOLUME || D.shaderModel == SM_2 || !Renderer.color || !MainShader.vol) return;
  ShaderVolumetricClouds.load();
  Shader *shader = ShaderVolumetricClouds.shader;
  ShaderParam *param = FindShaderParam("Cloud");
  if (!shader || !param) return;
  ShaderTech *march = shader->findTech(detail ? "CloudsD" : "Clouds"), *show = shader->findTech("CloudsDraw");
  if (!march || !show) return;
  Int r = std::min<Int>(resolution, 2);
  ImageRTPtr clouds;
  // A resolution of 2 turns 1920 x 1080 into 480 x 270; the lower bound of 1 keeps tiny sizes from
  // shifting to 0.
  if (!clouds.find(std::max(D.renderRes.x >> r, 1), std::max(D.renderRes.y >> r, 1), RT_RGBA)) return;
  CloudsWriteVolume(*this, *param, D.viewApplied.range, CameraMatrix.pos);
  CloudsBindVolumes(volume.get(), detail.get());
  // The scene's depth goes in as an image; the clouds' own target is set without a depth buffer.
  if (MainShader.pos) MainShader.pos->image = Renderer.linearDepth.data();
  Bool depth_on = D.depthOn;
  D.depth(false);
  D.alpha(ALPHA_NONE);
  Renderer.set(clouds.data(), nullptr, nullptr, nullptr, nullptr, false);
  clouds->clearHw(Vec4(0, 0, 0, 0), true);
  march->draw();
  Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
  D.alpha(ALPHA_BLEND_DEC);
  show->draw(clouds.data());
  CloudsBindVolumes(nullptr, nullptr);
  D.depth(depth_on);
}

Bool VolumetricClouds::castsShadow() const {
  return volume && volume->mode() == IMAGE_MODE_VOLUME && shadow > 2e-4f && D.shaderModel != SM_2;
}

void VolumetricClouds::drawShadow() const {
  if (!castsShadow() || !MainShader.vol) return;
  ShaderVolumetricClouds.load();
  Shader *shader = ShaderVolumetricClouds.shader;
  ShaderParam *param = FindShaderParam("Cloud");
  ShaderTech *tech = shader ? shader->findTech("CloudsMap") : nullptr;
  if (!tech || !param) return;
  const RenderViewport *scene = ShadowPass::SceneView();
  // The camera applied now is the shadow view's, so position and range come from the scene's view,
  // with the applied range as the fallback when no scene view is saved.
  CloudsWriteVolume(*this, *param, scene ? scene->range : D.viewApplied.range, CenterCameraMatrix.pos);
  // Detail is left out of the shadow.
  CloudsBindVolumes(volume.get(), nullptr);
  Bool depth_on = D.depthOn;
  D.depth(false);
  D.cull(false);
  tech->draw(nullptr);
  CloudsBindVolumes(nullptr, nullptr);
  D.depth(depth_on);
}

// The order matters: the volumetric clouds go first, the mask is made before the layered clouds
// because their draw writes into it, and the callback comes last, on top. Without linear depth
// only the layered clouds are drawn.
void CloudsVolumetric() {
  Bool depth = Renderer.linearDepth.data();
  if (depth) Clouds.volumetric.draw();
  // High-quality sun rays read a mask of the sky that the clouds lower: the linear depth over
  // the far distance, made here.
  if (depth && Sun.raysState == 2 && MainShader.sunRaysPre) {
    const ImageRT &c = *Renderer.color;
    // Same size and sample count as the colour, because both are bound together as targets later.
    if (Renderer.sunRaysMask.find(c.size().x, c.size().y, RT_RGBA, Byte(c.samples()))) {
      Renderer.set(Renderer.sunRaysMask.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_NONE);
      MainShader.sunRaysPre->draw(Renderer.linearDepth.data());
    }
  }
  Clouds.layered.draw();
  if (!depth || !Renderer.callback) return;
  // Set here as well, because the layered draw sets it only when it blends by depth.
  Sky.setFracParam();
  Renderer.set(Renderer.color.data(), Renderer.sunRaysMask.data(), nullptr, nullptr, Renderer.depth.data(), true);
  D.alpha(ALPHA_BLEND_DEC);
  Bool depth_write = D.depthWrite(false);
  Renderer.setMode(RM_CLOUD);
  CloudsPerEye([] { Renderer.callback(); });
  D.depthWrite(depth_write);
}
}  // namespace XN
