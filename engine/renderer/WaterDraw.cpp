// Drawing the water surfaces (the renderer's waterDraw seam): the plane's grid and the water
// meshes of the render callback's pass 0, straight onto the scene's colour with the "Water"
// shader file's L techniques, or into the water's own targets, which apply puts onto the scene
// after the lights.
#include <algorithm>

#include "graphics/CachedShaderParam.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "math/Matrix.h"
#include "renderer/RendererParts.h"
#include "renderer/Water.h"
#include "services/Time.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
CachedShaderParam FlowParam("WaterFlow"), OfsParam("WaterOfs"), PlnPosParam("WaterPlnPos"), PlnNrmParam("WaterPlnNrm"),
    YMulAddParam("WaterYMulAdd"), ClampParam("WaterClamp"), RflMulAddParam("WaterRflMulAdd"), WaveParam("WaterWave");

// What one frame's drawing holds between its first surface and its end.
struct WaterFrame {
  Bool begun = false, depthOn = true, depthWrite = true, cull = true;
  ImageRTPtr refraction;
};
WaterFrame Frame;

// The scene's colour copied into a pooled target, bound as the refraction image "Col1".
void RefractionCopy(ImageRTPtr &copy) {
  const VecI &size = Renderer.color->size();
  if (copy.find(size.x, size.y, RT_RGBA)) Renderer.color->copyHw(*copy, false);
  ShaderImageSet(MainShader.col1, copy.data());
}
}  // namespace

ShaderTech *WaterClass::technique(Int family) const {
  const ShaderWaterClass &s = ShaderWater;
  Int f = reflectionMap ? 1 : 0, n = std::min<Int>(shadowMaps, 6), d = depthTarget ? 1 : 0;
  if (separateTargets) return family == 0 ? s.ocean[f] : family == 1 ? s.lake[f] : s.river[f];
  return family == 0 ? s.oceanL[f][n][d] : family == 1 ? s.lakeL[f][n][d] : s.riverL[f][n][d];
}


Bool WaterClass::drawBegin() {
  if (Frame.begun) return true;
  ShaderWater.load();
  if (!ShaderWater.shader || !Renderer.color || !Renderer.depth) return false;
  Frame.begun = true;
  Renderer.waterDrawn = true;
  D.alpha(ALPHA_NONE);
  if (separateTargets) {
    // The water's own colour, normal and depth targets (the renderer fills the depth from the
    // scene's depth afterwards), drawn with the scene's depth.
    const VecI &size = Renderer.color->size();
    Renderer.water[0].get(size.x, size.y, RT_RGBA, 1);
    Renderer.water[1].get(size.x, size.y, RT_RGBA, 1);
    Renderer.water[2].get(size.x, size.y, RT_F32, 1);
    Renderer.set(Renderer.water[0].data(), Renderer.water[1].data(), nullptr, nullptr, Renderer.depth.data(), true);
    D.clearCol(Color(0, 0, 0, 0));
    ShaderImageSet(MainShader.pos, Renderer.linearDepth.data());
  } else {
    RendererPartCalls &parts = RendererParts.used();
    if (parts.lightCount() > 0 && parts.lightInfo(0).directional) parts.lightSetDirectional(0);
    else RendererDefaultLight();
    // The scene behind the water, which the surfaces refract.
    RefractionCopy(Frame.refraction);
    ShaderImageSet(MainShader.pos, depthTarget ? Renderer.linearDepth.data() : nullptr);
    Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
  }
  ShaderImageSet(MainShader.col2, Renderer.reflection.data());
  // Water pixels are marked in the stencil (32): the lights' water pass and the apply keep to them.
  D.stencil(5);
  D.stencilRef(32);
  // The stages before may leave the depth test off (the deferred lights draw screen quads): the
  // surfaces are tested against the scene and write their depth, which the linear depth rebuilt
  // after them and so the sky's fade over the scene read.
  Frame.depthOn = D.depthOn;
  D.depth(true);
  Frame.depthWrite = D.depthWrite(true);
  Frame.cull = D.cullOn;
  D.cull(false);
  SetDrawMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  FlowParam.set(Flt(Time.frameTime.load() * 3));
  OfsParam.set(offset);
  PlnPosParam.set(plane.pos * ViewMatrix);
  PlnNrmParam.set(plane.normal * Matrix3(ViewMatrix));
  ClampParam.set(Vec4(0, 0, 1, 1));
  RflMulAddParam.set(Vec4(1, 1, 0, 0));
  return true;
}

void WaterClass::drawMesh(const MeshRender &mesh, Int family, const WaterMtrl &material) {
  if (!drawBegin()) return;
  ShaderTech *tech = technique(family);
  material.set();
  WaveParam.set(material.waves() ? material.wave : 0.0f);
  tech->begin();
  mesh.set();
  mesh.drawRaw();
}

void WaterClass::drawSurfaces() {
  RendererPartCalls &parts = RendererParts.used();
  Bool dir_shadow = parts.lightCount() > 0 && parts.lightInfo(0).directional && parts.lightInfo(0).castsShadow && D.shadowMode() == 1;
  shadowMaps = Byte(dir_shadow ? std::clamp(parts.shadowMapCount(), 0, 6) : 0);
  depthTarget = Bool(Renderer.linearDepth);
  const MeshRender &plane_mesh = waves() ? grid : flat;
  if (planeVisible && plane_mesh.triCount) {
    YMulAddParam.set(yMulAdd);
    drawMesh(plane_mesh, 0, *this);
  }
  if (!(fullyUnder() && underMaterial != this)) RunPass(WATER_PASS_DRAW);
  if (!Frame.begun) return;
  ShaderImageSet(MainShader.col1, nullptr);
  ShaderImageSet(MainShader.col2, nullptr);
  ShaderImageSet(MainShader.pos, nullptr);
  D.stencil(0);
  D.stencilRef(0);
  D.depthWrite(Frame.depthWrite);
  D.depth(Frame.depthOn);
  D.cull(Frame.cull);
  Frame = WaterFrame();
}

void WaterClass::apply() {
  RendererClass &r = Renderer;
  if (!r.water[0] || !r.color) return;
  ShaderWater.load();
  ShaderTech *tech = ShaderWater.apply[r.reflection ? 1 : 0][r.water[2] ? 1 : 0];
  if (!tech) return;
  // The material of the plane (its values: the apply is one pass over every water pixel).
  forget();
  set();
  ImageRTPtr refraction;
  RefractionCopy(refraction);
  ShaderImageSet(MainShader.col2, r.reflection.data());
  ShaderImageSet(MainShader.nrm, r.water[1].data());
  ShaderImageSet(MainShader.lum, r.water[3].data());
  ShaderImageSet(MainShader.pos, r.water[2].data());
  PlnNrmParam.set(plane.normal * Matrix3(ViewMatrix));
  r.set(r.color.data(), nullptr, nullptr, nullptr, r.depth.data(), true);
  D.alpha(ALPHA_NONE);
  D.depth(false);
  D.stencil(6);
  D.stencilRef(32);
  tech->draw(r.water[0].data());
  D.stencil(0);
  D.stencilRef(0);
  D.depth(true);
  for (ShaderImage *slot : {MainShader.col1, MainShader.col2, MainShader.nrm, MainShader.lum}) ShaderImageSet(slot, nullptr);
  ShaderImageSet(MainShader.pos, r.linearDepth.data());
}
}  // namespace XN
