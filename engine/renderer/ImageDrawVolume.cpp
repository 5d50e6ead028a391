// Image::drawVolume: a 3-D image ray-marched inside an oriented box over the scene.
#include <algorithm>

#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Fog.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "renderer/VolumeMeshes.h"
#include "image/Image.h"
#include "math/Color.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// The "Volume" parameter.
struct VolumeParams {
  // The order and the 52 bytes are what setStruct hands to the shader parameter, so a change here
  // needs the same change there.
  Flt samples, samplesMax, density, densityScale;
  Vec size, imageSize, inside;
};
static_assert(sizeof(VolumeParams) == 52);
}  // namespace

VecI2 VolumeSampleCounts(Int samples, Int samples_max) {
  // Clamping samples first keeps the maximum within 512 as well: 64 with a maximum of 32 gives 64
  // and 64, and 600 with 300 gives 512 and 512.
  samples = std::clamp(samples, 2, 512);
  return VecI2(samples, samples_max >= 512 ? 512 : std::max(samples_max, samples));
}

// The comparison is false for NaN, which therefore gives the lower bound.
Flt VolumeDensityClamp(Flt density) { return density > 2e-4f ? std::min(density, 0.9998f) : 2e-4f; }

void Image::drawVolume(const Color &color0, const Color &color1, const OBox &box, Flt density, Flt density_scale, Int samples,
                       Int samples_max) const {
  MainShaderClass &m = MainShader;
  if (!Renderer.linearDepth || !m.volume0 || !m.volume1 || !m.volume2 || !m.volume || !m.vol || !Frustum(box)) return;
  VecI2 counts = VolumeSampleCounts(samples, samples_max);
  Vec half = (box.box.max - box.box.min) * 0.5f, inside = FogBoxLocal(box, CameraMatrix.pos);
  VolumeParams p{Flt(counts.x), Flt(counts.y), VolumeDensityClamp(density), density_scale, half,
                 Vec(Flt(size().x), Flt(size().y), Flt(size().z)), inside};
  m.volume->setStruct(&p);
  m.vol->image = this;
  if (m.pos) m.pos->image = Renderer.linearDepth.data();
  if (m.color[0]) m.color[0]->set(color0);
  if (m.color[1]) m.color[1]->set(color1);
  D.alphaFactor(Color(0, 0, 0, 0));
  SetDrawMatrix(FogBoxMatrix(box));
  // Depth writing is switched off here already, while the other two states are only read; all
  // three are put back after the draw.
  Bool depth_write = D.depthWrite(false), depth_on = D.depthOn, cull = D.cullOn;
  D.alpha(ALPHA_BLEND_DEC);
  D.cull(true);
  // From outside, the box's outer mesh is depth-tested against the scene. At the boundary or
  // inside, the near plane could cut its front faces, so the inside mesh is drawn without the
  // depth test.
  Int where = FogInsideBox(inside, half, FogMargin());
  D.depth(where == 0);
  ShaderTech &tech = *(where == 2 ? m.volume2 : where == 1 ? m.volume1 : m.volume0);
  const MeshRender &mesh = where ? VolumeBoxInside : VolumeBox;
  tech.begin();
  mesh.set();
  mesh.drawRaw();
  RestoreSamplerStates();
  // The shared shader image must not keep pointing at this picture, which may be destroyed before
  // the next volume is drawn.
  m.vol->image = nullptr;
  D.depth(depth_on);
  D.depthWrite(depth_write);
  D.cull(cull);
}
}  // namespace XN
