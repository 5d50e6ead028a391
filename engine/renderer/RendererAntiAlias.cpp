// Edge anti-aliasing of the frame's colour buffer (the frame's step after the outlines): FXAA in
// one pass over the whole colour; MLAA and SMAA find the edges first, mark their pixels in the
// stencil (64) and run the blending passes only there. Every target comes from the pool and is
// one sample of the colour's size.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "image/ImageType.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// Takes a cleared "RGBA" target of the colour's size bound with the depth-stencil and draws tech
// from src into it.
void AntiAliasStep(RendererClass &r, ImageRTPtr &target, ShaderTech &tech, const Image &src) {
  target.get(r.color->size().x, r.color->size().y, RT_RGBA, 1);
  r.set(target.data(), nullptr, nullptr, nullptr, r.depth.data(), false);
  D.clearCol(Color(0, 0, 0, 0));
  tech.draw(&src);
}
}  // namespace

void RendererClass::antiAlias() {
  const Int mode = hasAntiAliasing(color ? color->samples() : 0);
  if (!mode) return;
  MainShaderClass &m = MainShader;
  ImageRT &c = *color;
  const Int out_type = ImageTypeRow(c.type()).highPrecision ? RT_RGBA_F : RT_RGBA;
  ImageRTPtr out;
  D.alpha(ALPHA_NONE);
  D.samplerLinearClamp();  // FXAA's taps between texels, none past the borders
  if (mode == 1) {
    out.get(c.size().x, c.size().y, out_type, 1);
    set(out.data(), nullptr, nullptr, nullptr, nullptr, false);
    m.fxaa->draw(&c);
    color = out;
    return;
  }
  // The edges mark their pixels in the stencil; the blend weights are found at those only.
  const Bool smaa = mode == 3;
  D.depthTestOnly(true);  // the quads pass everywhere and write no depth
  D.stencil(3);
  D.stencilRef(64);
  ImageRTPtr edges, weights;
  AntiAliasStep(*this, edges, smaa ? *m.smaaEdgeColor : *m.mlaaEdge, c);
  m.col1->image = smaa ? static_cast<Image *>(smaaArea) : static_cast<Image *>(mlaaArea);
  if (smaa) m.col2->image = smaaSearch, m.col2->sampler = &SamplerPresetPoint;
  D.stencil(4);
  AntiAliasStep(*this, weights, smaa ? *m.smaaBlend : *m.mlaaBlend, *edges);
  m.col1->image = weights.data();
  edges.clear();
  if (smaa) m.col2->image = nullptr, m.col2->sampler = nullptr;
  out.get(c.size().x, c.size().y, out_type, 1);
  if (smaa) {
    // SMAA blends every pixel: the weights are zero away from the edges.
    D.stencil(0);
    set(out.data(), nullptr, nullptr, nullptr, depth.data(), false);
    m.smaa->draw(&c);
  } else {
    // MLAA: the colour as it is, then the blend at the marked pixels.
    D.stencil(0);
    c.copyHw(*out, true);
    D.stencil(4);
    set(out.data(), nullptr, nullptr, nullptr, depth.data(), false);
    m.mlaa->draw(&c);
  }
  m.col1->image = nullptr;
  color = out;
  D.stencil(0);
  D.depthDefaults();
  MaterialClear();
}
}  // namespace XN
