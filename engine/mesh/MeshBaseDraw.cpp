// MeshBase::draw: the CPU geometry drawn at once through the immediate layer, one full vertex
// record per face corner, with the technique the display chooses for the material.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderChoice.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "mesh/Material.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// The full vertex of corner v of a face whose stored normal is face_normal (null: none).
VtxFull CornerVertex(const MeshBase &b, Int v, const Vec *face_normal) {
  VtxFull out{};
  if (UInt(v) >= UInt(b.vertexCount)) return out;
  out.pos = b.position[v];
  if (b.normal)
    out.nrm = b.normal[v];
  else if (face_normal)
    out.nrm = *face_normal;
  if (b.tangent) {
    Flt w = 1;
    if (b.binormal) w = Dot(Cross(out.nrm, b.tangent[v]), b.binormal[v]) > 0 ? 1.0f : -1.0f;
    out.tan = Vec4(b.tangent[v].x, b.tangent[v].y, b.tangent[v].z, w);
  }
  if (b.position2) out.hlp = b.position2[v];
  if (b.uv0) out.tex0 = b.uv0[v];
  if (b.uv1) out.tex1 = b.uv1[v];
  if (b.uv2) out.tex2 = b.uv2[v];
  if (b.bones && b.weights) {
    out.matrix = b.bones[v];
    out.blend = b.weights[v];
  }
  if (b.size) out.size = b.size[v];
  if (b.material) out.material = b.material[v];
  if (b.color) out.color = b.color[v];
  return out;
}
}  // namespace

void MeshBase::draw(const Material *material) const {
  const Material &m = material ? *material : MaterialDefault;
  ShaderTech *tech = GetShader(Renderer.mode, &m, flag() & ~VERTEX_MATERIAL, 0, true);
  if (!tech) return;
  Byte blend = D.alpha(0);
  m.setForRenderMode();
  VtxInd::shader(tech);
  VtxInd::cull(true);
  VtxInd::setType(VTX_FULL, 0);
  for (Int t = 0; t < (triVertices ? triCount : 0); t++) {
    const VecI &f = triVertices[t];
    const Vec *n = triNormal ? &triNormal[t] : nullptr;
    VtxFull a = CornerVertex(*this, f.x, n), b = CornerVertex(*this, f.y, n), c = CornerVertex(*this, f.z, n);
    VtxInd::faceTri(VTX_FULL, &a, &b, &c);
  }
  VtxInd::flush();
  VtxInd::setType(VTX_FULL, VTX_QUADS);
  for (Int q = 0; q < (quadVertices ? quadCount : 0); q++) {
    const VecI4 &f = quadVertices[q];
    const Vec *n = quadNormal ? &quadNormal[q] : nullptr;
    VtxFull a = CornerVertex(*this, f.x, n), b = CornerVertex(*this, f.y, n), c = CornerVertex(*this, f.z, n),
            d = CornerVertex(*this, f.w, n);
    VtxInd::faceQuad(VTX_FULL, &a, &b, &c, &d);
  }
  VtxInd::end();
  D.alpha(blend);
}
}  // namespace XN
