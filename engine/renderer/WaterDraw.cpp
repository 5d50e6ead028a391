// Drawing the water surfaces straight onto the scene's colour (the renderer's waterDraw seam):
// the plane's grid and the water meshes of the render callback's pass 0, with the "Water"
// shader file's L techniques.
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
}  // namespace

ShaderTech *WaterClass::technique(Int family) const {
  const ShaderWaterClass &s = ShaderWater;
  Int f = reflectionMap ? 1 : 0, n = std::min<Int>(shadowMaps, 6), d = depthTarget ? 1 : 0;
  return family == 0 ? s.oceanL[f][n][d] : family == 1 ? s.lakeL[f][n][d] : s.riverL[f][n][d];
}

Bool WaterClass::drawBegin() {
  if (Frame.begun) return true;
  ShaderWater.load();
  if (!ShaderWater.shader || !Renderer.color || !Renderer.depth) return false;
  Frame.begun = true;
  Renderer.waterDrawn = true;
  D.alpha(ALPHA_NONE);
  RendererPartCalls &parts = RendererParts.used();
  if (parts.lightCount() > 0 && parts.lightInfo(0).directional) parts.lightSetDirectional(0);
  else RendererDefaultLight();
  // The scene behind the water, which the surfaces refract.
  const VecI &size = Renderer.color->size();
  if (Frame.refraction.find(size.x, size.y, RT_RGBA)) Renderer.color->copyHw(*Frame.refraction, false);
  ShaderImageSet(MainShader.col1, Frame.refraction.data());
  ShaderImageSet(MainShader.col2, Renderer.reflection.data());
  ShaderImageSet(MainShader.pos, depthTarget ? Renderer.linearDepth.data() : nullptr);
  Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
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
  if (planeVisible && grid.triCount) {
    YMulAddParam.set(yMulAdd);
    drawMesh(grid, 0, *this);
  }
  if (!(fullyUnder() && underMaterial != this)) RunPass(WATER_PASS_DRAW);
  if (!Frame.begun) return;
  ShaderImageSet(MainShader.col1, nullptr);
  ShaderImageSet(MainShader.col2, nullptr);
  ShaderImageSet(MainShader.pos, nullptr);
  D.depthWrite(Frame.depthWrite);
  D.depth(Frame.depthOn);
  D.cull(Frame.cull);
  Frame = WaterFrame();
}
}  // namespace XN
