// Mesh drawing: parts queued into the draw lists per render phase, shadows, and the immediate
// draws of a part (behind, outline, blend, tattoo, bone highlight, stencil shadows) and their
// level forms.
#include "graphics/Display.h"
#include "graphics/GpuDraw.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "mesh/DrawListPools.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDrawChoice.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderSets.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// The early-Z pre-pass of one part: drawn at once when its slot-1 technique is the renderer's
// shared one; the first such part of the call sets the first object matrix and commits.
void EarlyZ(const MeshPart &p, const Variation &v, const Matrix &matrix, Bool &first) {
  ShaderTech *tech = v.technique[1];
  if (!tech || tech != Renderer.earlyZTech) return;
  if (first) {
    SetFirstMatrix(matrix);
    tech->commit();
    first = false;
  }
  D.cull(DrawMaterial(v).cull);
  p.render.set();
  p.render.drawRaw();
}

// The angular velocity in the matrix's own frame, per unit of its scale.
Vec LocalAngVel(const Matrix &matrix, const Vec &ang_vel) {
  if (!(ang_vel.x || ang_vel.y || ang_vel.z)) return Vec(0, 0, 0);
  Flt scale2 = Dot(matrix.x, matrix.x);
  return scale2 ? Vec(Dot(ang_vel, matrix.x), Dot(ang_vel, matrix.y), Dot(ang_vel, matrix.z)) / scale2 : Vec(0, 0, 0);
}

void BlendInstance(const MeshPart &p, const Variation &v, Int kind, const void *tech, const Matrix &matrix, const Vec &vel) {
  BlendRecord &r = DrawListAddBlend(kind, &DrawMaterial(v));
  if (Renderer.sortBlend) r.key = Dot(matrix.pos - Renderer.cameraPos, Renderer.cameraDir);
  r.part = &p;
  r.matrix = matrix;
  r.tech = tech;
  if (kind == 3) {
    r.vel = vel;
    Renderer.fur = Renderer.blendNeedsLight = true;  // the shells read the light buffer
  } else {
    r.stencil = Renderer.blendStencil;
    r.highlight = Renderer.highlight;
    r.changes = Renderer.linkedChanges;
  }
}

// The blended record of a part without a solid technique: blend, else blend with light.
void BlendOrLight(const MeshPart &p, const Variation &v, const Matrix &matrix) {
  if (v.technique[9])
    BlendInstance(p, v, 0, v.technique[9], matrix, Vec(0, 0, 0));
  else if (v.blendLightSet)
    BlendInstance(p, v, 1, v.blendLightSet, matrix, Vec(0, 0, 0));
}

// The two lines a part's queueing reads (mask, combination, variation count, the default
// variation) fetched a few parts ahead: parts are large and far apart, so the processor does not
// run ahead through them by itself (the reads were most of the wait per part).
void MeshPartDrawPrefetch(const MeshPart &p) {
  const char *from = reinterpret_cast<const char *>(&p.drawMask);
  __builtin_prefetch(from);
  __builtin_prefetch(from + 64);
}

// Queueing the parts of one call: what it reads of the call and of the renderer is the same for
// every part, so it is read once (and the local angular velocity computed once).
struct MeshPartQueue {
  const Matrix &matrix;
  Vec vel, angVel;  // angVel: LocalAngVel of the call's
  UInt drawMask, variation;
  Byte phase, deferredSlot;
  Bool earlyZ, firstEarlyZ = true;  // earlyZ: the call asks for the pre-pass and the phase allows it
  Byte stencil;
  Color highlight;
  ShaderParamChanges *changes;

  MeshPartQueue(const Matrix &matrix, const Vec &vel, const Vec &ang_vel, Bool early_z)
      : matrix(matrix),
        vel(vel),
        angVel(LocalAngVel(matrix, ang_vel)),
        drawMask(Renderer.drawMask),
        variation(Renderer.variationIndex),
        phase(Renderer.phase),
        deferredSlot(Renderer.deferredSlot & 3),
        earlyZ(early_z && !Renderer.reflectionPass && !(Renderer.phase == RT_FORWARD && Renderer.forwardSwitch)),
        stencil(Renderer.solidStencil),
        highlight(Renderer.highlight),
        changes(Renderer.linkedChanges) {}

  void instance(const MeshPart &p, const Variation &v, Int slot, const void *tech, Bool by_combo, const Vec &vel, const Vec &ang_vel) const {
    DrawInstance &i = by_combo && p.multiKey ? DrawListAddInline(*p.multiKey, tech) : DrawListAddInline(DrawMaterial(v), slot, tech);
    i.stencil = stencil;
    i.highlight = highlight;
    i.part = &p;
    i.matrix = matrix;
    i.vel = vel;
    i.angVel = ang_vel;
    i.changes = changes;
  }
  void instance(const MeshPart &p, const Variation &v, Int slot, const void *tech, Bool by_combo) const {
    instance(p, v, slot, tech, by_combo, Vec(0, 0, 0), Vec(0, 0, 0));
  }

  // One part in each phase: solid (deferred), forward, simple. The solid form is always inlined
  // into the level's loop (the compiler left it a call, saving and restoring six registers per
  // part: 109 instructions per queued part against 86 inlined).
  [[gnu::always_inline]] void solid(const MeshPart &p, const Variation &v) {
    if (earlyZ) EarlyZ(p, v, matrix, firstEarlyZ);
    if (ShaderTech *ambient = v.technique[4]) instance(p, v, DRAW_LIST_AMBIENT, ambient, false);
    if (ShaderTech *deferred = v.technique[deferredSlot])
      instance(p, v, DRAW_LIST_SOLID, deferred, true, vel, angVel);
    else
      BlendOrLight(p, v, matrix);
    if (ShaderTech *fur = v.technique[8]) BlendInstance(p, v, 3, fur, matrix, vel);
  }
  void forward(const MeshPart &p, const Variation &v) {
    if (earlyZ) EarlyZ(p, v, matrix, firstEarlyZ);
    if (const ForwardSet *set = ForwardOf(v))
      instance(p, v, DRAW_LIST_SOLID, set, true);
    else if (!v.forwardSet && !Renderer.forwardSwitch)
      BlendOrLight(p, v, matrix);
  }
  void simple(const MeshPart &p, const Variation &v) {
    if (ShaderTech *simple = v.technique[0])
      instance(p, v, DRAW_LIST_SOLID, simple, true);
    else
      BlendOrLight(p, v, matrix);
  }

  // The visible parts of first .. first + n - 1 in the phase's form (member phase_part), the
  // lines queueing reads fetched a few parts ahead. The phase is chosen once for all of them.
  template <void (MeshPartQueue::*phase_part)(const MeshPart &, const Variation &)> void parts(const MeshPart *first, size_t n) {
    constexpr size_t Ahead = 8;
    for (size_t i = 0; i < n; i++) {
      if (i + Ahead < n) MeshPartDrawPrefetch(first[i + Ahead]);
      const MeshPart &p = first[i];
      if (p.drawMask & drawMask) (this->*phase_part)(p, DrawVariation(p, variation));
    }
  }
  void parts(const MeshPart *first, size_t n) {
    switch (phase) {
      case 0: parts<&MeshPartQueue::solid>(first, n); break;
      case 1: parts<&MeshPartQueue::forward>(first, n); break;
      default: parts<&MeshPartQueue::simple>(first, n); break;
    }
  }
};

// Begin, buffers, the draw and the end with technique tech.
void DrawWith(ShaderTech &tech, const MeshRender &render) {
  tech.begin();
  render.set();
  render.draw();
  RestoreSamplerStates();
}
}  // namespace

void MeshPart::draw(const Matrix &matrix, const Vec &vel, const Vec &ang_vel, Bool early_z) const {
  MeshPartQueue(matrix, vel, ang_vel, early_z).parts(this, 1);
}

void MeshPart::drawShadow(const Matrix &matrix) const {
  Bool first = true;
  drawShadow(matrix, first);
}

void MeshPart::drawPlain(const Matrix &matrix) const {
  if (!PartVisible(*this)) return;
  const Variation &v = drawVariation();
  const void *tech = nullptr;
  if (Renderer.phase == RT_FORWARD) {
    tech = ForwardOf(v);
    if (!tech && (v.forwardSet || Renderer.forwardSwitch)) return;
  } else {
    tech = v.technique[Renderer.deferredSlot & 3];
  }
  if (tech) {
    DrawPlainInstance &i = DrawListAddPlain(DrawMaterial(v), tech);
    i.part = this;
    i.matrix = matrix;
  } else {
    BlendOrLight(*this, v, matrix);
  }
}

void MeshPart::drawShadow(const Matrix &matrix, Bool &first) const {
  if (!PartVisible(*this)) return;
  const Variation &v = drawVariation();
  ShaderTech *tech = v.technique[10];
  if (!tech) return;
  if (tech == Renderer.shadowTech) {
    if (first) {
      SetFirstMatrix(matrix);
      tech->commit();
      first = false;
    }
    D.cull(DrawMaterial(v).cull);
    render.set();
    render.drawRaw();
    return;
  }
  ShadowItem &item = DrawListAddShadow(DrawMaterial(v), tech);
  item.render = &render;
  item.matrix = matrix;
}

void MeshPart::drawBehind(const Color &visible, const Color &behind) const {
  if (!PartVisible(*this)) return;
  const Variation &v = drawVariation();
  ShaderTech *tech = v.technique[7];
  if (!tech) return;
  const Material &m = DrawMaterial(v);
  D.cull(m.cull);
  m.setBehind();
  MainShader.color[0]->set(visible);
  MainShader.color[1]->set(behind);
  DrawWith(*tech, render);
}

void MeshPart::drawOutline(const Color &color) const {
  if (!PartVisible(*this)) return;
  const Variation &v = drawVariation();
  ShaderTech *tech = v.technique[6];
  if (!tech) return;
  const Material &m = DrawMaterial(v);
  Renderer.setOutline(color);
  D.depth(true);
  D.cull(m.cull);
  m.setOutline();
  DrawWith(*tech, render);
}

void MeshPart::drawBoneHighlight(Int bone) const {
  if (!PartVisible(*this)) return;
  Bool skinned = (render.format & (VERTEX_BONES | VERTEX_WEIGHTS)) == (VERTEX_BONES | VERTEX_WEIGHTS);
  // The simple shader's technique of (skinned, 1, 0, 1, 0, 0, 0, 0, 4, 1, 0).
  ShaderTech *tech = Shaders.require(u"Simple")->getTech(Str8(skinned ? "T11010000410" : "T01010000410"));
  const Material &m = DrawMaterial(drawVariation());
  D.cull(m.cull);
  D.depth(true);
  D.depthWrite(true);
  D.alpha(0);
  m.setSolid();
  tech->begin();
  render.set();
  render.drawBoneHighlight(bone);
  RestoreSamplerStates();
}

void MeshPart::drawBlend(const Vec4 *color) const {
  if (!PartVisible(*this)) return;
  const Variation &v = drawVariation();
  ShaderTech *tech = v.technique[9];
  if (!tech && v.blendLightSet) tech = v.blendLightSet->techs[Renderer.blendLightOffset % 7];
  if (!tech) return;
  const Material &m = DrawMaterial(v);
  D.cull(m.cull);
  D.depth(true);
  D.depthWrite(m.depth_write);
  D.alpha(Renderer.blendMode);
  D.stencil(Renderer.blendStencil);
  m.setSolid();
  if (color || !m.isBlend()) {
    Vec4 c = m.color;
    if (!m.isBlend()) c.w = 1;
    if (color) c = Vec4(c.x * color->x, c.y * color->y, c.z * color->z, c.w * color->w);
    MainShader.material->set(c);
    MaterialClear();
  }
  DrawWith(*tech, render);
  D.stencil(0);
}

void MeshPart::drawTattoo(const Image &image, const Color &color) const {
  if (Renderer.mode != RM_OVERLAY || !PartVisible(*this)) return;
  ShaderTech *tech = drawVariation().technique[5];
  if (!tech) return;
  D.alphaFactor(Color(0, 0, 0, 0));
  D.depth(true);
  D.cull(true);
  MainShader.color[0]->set(color);
  MainShader.col->image = const_cast<Image *>(&image);
  DrawWith(*tech, render);
  MaterialClear();
}

void MeshPart::drawStencilShadow(Bool inside) const {
  if (!render.triCount) return;
  Bool skinned = (render.format & (VERTEX_BONES | VERTEX_WEIGHTS)) != 0, full = !(inside && !skinned);
  D.stencil(full ? 9 : 10);
  ShaderTech *tech = Renderer.directionalLight ? (skinned ? MainShader.shdStencilDirS : MainShader.shdStencilDir)
                                               : (skinned ? MainShader.shdStencilPntS : MainShader.shdStencilPnt);
  if (!tech) return;
  tech->begin();
  render.set();
  if (full) {
    render.draw();
  } else {
    // The first vertex-count indices are skipped.
    Int n = render.vtxs();
    GpuDrawIndexedRange(PRIM_TRIANGLE_LIST, 0, n, n, render.triCount - n / 3);
  }
  RestoreSamplerStates();
}

void MeshLod::draw(const Matrix &matrix, const Vec &vel, const Vec &ang_vel, Bool early_z) const {
  MeshPartQueue(matrix, vel, ang_vel, early_z).parts(parts.data(), parts.size());
}

void MeshLod::drawPlain(const Matrix &matrix) const {
  for (const MeshPart &p : parts) p.drawPlain(matrix);
}

void MeshLod::drawShadow(const Matrix &matrix) const {
  Bool first = true;
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].drawShadow(matrix, first);
}

void MeshLod::drawBehind(const Color &visible, const Color &behind) const {
  for (const MeshPart &p : parts) p.drawBehind(visible, behind);
}

void MeshLod::drawOutline(const Color &color) const {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].drawOutline(color);
}

void MeshLod::drawBlend(const Vec4 *color) const {
  for (const MeshPart &p : parts) p.drawBlend(color);
}

void MeshLod::drawStencilShadow(Bool inside) const {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].drawStencilShadow(inside);
}
}  // namespace XN
