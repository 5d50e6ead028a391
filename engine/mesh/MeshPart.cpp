/*
 * Manages one part of a mesh, which pairs editable geometry (base) with the draw buffers built
 * from it (render), plus its name, materials, variations and draw group. Changes to base reach the
 * buffers only when setRender or create rebuilds them, and a rebuild is followed by a new shader
 * choice. The counting queries read base when it exists and fall back to the buffers otherwise.
 */
#include "mesh/MeshPart.h"

#include <utility>

#include "cache/Enum.h"
#include "geometry/Box.h"
#include "mesh/Material.h"
#include "string/TextCopy.h"

namespace XN {
void MeshPart::swap(MeshPart &other) noexcept {
  if (this == &other) return;
  // The geometry record and the buffer record hold no pointer into themselves: exchanged whole.
  Swap(base, other.base);
  Swap(render, other.render);
  std::swap(name, other.name);
  std::swap(flag, other.flag);
  std::swap(vtxHeightmap, other.vtxHeightmap);
  std::swap(drawMask, other.drawMask);
  std::swap(drawGroupId, other.drawGroupId);
  std::swap(defaultVariation, other.defaultVariation);
  std::swap(variationSlots, other.variationSlots);
  std::swap(material1, other.material1);
  std::swap(material2, other.material2);
  std::swap(material3, other.material3);
  std::swap(multiKey, other.multiKey);
}

MeshPart &MeshPart::del() {
  base.del();
  render.del();
  defaultVariation.del();
  variationSlots.del();
  material3.clear();
  material2.clear();
  material1.clear();
  name[0] = 0;
  flag = 0;
  vtxHeightmap = 0;
  // Mask 1 is draw group 0, so a cleared part is still in a group; mask 0 would mean none.
  drawMask = 1;
  drawGroupId = 0;
  multiKey = nullptr;
  return *this;
}

void MeshPart::setName(CChar8 *text) { Set(name, text, Int(sizeof(name))); }

// Copies everything but the geometry and the buffers. multiKey is copied as a plain pointer, so
// both parts then refer to the same object.
void MeshPart::copyParams(const MeshPart &src, Bool keep_techniques) {
  if (this == &src) return;
  // The source's name is terminated within its 32 bytes unless a caller wrote it raw: bound it.
  Char8 copy[sizeof(name) + 1] = {};
  for (size_t i = 0; i < sizeof(name); i++) copy[i] = src.name[i];
  setName(copy);
  drawMask = src.drawMask;
  drawGroupId = src.drawGroupId;
  flag = src.flag;
  vtxHeightmap = src.vtxHeightmap;
  multiKey = src.multiKey;
  material3 = src.material3;
  material2 = src.material2;
  material1 = src.material1;
  defaultVariation.material = src.defaultVariation.material;
  defaultVariation.copyTechniques(src.defaultVariation);
  variationSlots.setNum(src.variationSlots.elms());
  for (Int i = 0; i < variationSlots.elms(); i++) {
    variationSlots[i].material = src.variationSlots[i].material;
    variationSlots[i].copyTechniques(src.variationSlots[i]);
  }
  // Techniques are copied above and cleared here, while the variations keep their materials.
  if (!keep_techniques) {
    defaultVariation.clearTechniques();
    for (Variation &v : variationSlots) v.clearTechniques();
  }
}

MeshPart &MeshPart::create(const MeshPart &src, UInt flag_and) {
  // Copying onto itself only trims base; going on would let del() wipe the source.
  if (this == &src) {
    base.keepOnly(flag_and);
    return *this;
  }
  del();
  copyParams(src, true);
  base.create(src.base, flag_and);
  UInt f = src.render.format & VERTEX_RENDERABLE;
  // Position is always kept. If the source buffers hold nothing else outside flag_and they are
  // copied whole, and the techniques copied by copyParams stay. With normal and uv0 in the buffers
  // but only normal in flag_and, the merge below drops uv0 and the shader is chosen again.
  if (!(f & ~(flag_and | VERTEX_POSITION))) {
    if (render.create(src.render)) return *this;
  } else {
    const MeshRender *list[] = {&src.render};
    if (render.create(list, 1, flag_and | VERTEX_POSITION, false, true)) {
      setShader(0);
      return *this;
    }
  }
  // A failed copy or merge: the buffers are rebuilt from the copied geometry.
  render.create(base, 0xFFFFFFFF, true, true);
  setShader(0);
  return *this;
}

MeshPart &MeshPart::setRender(Bool optimize, Bool compress) {
  render.create(base, 0xFFFFFFFF, optimize, compress);
  setShader(0);
  return *this;
}

UInt MeshPart::flags() const { return hasBase() ? base.flag() : render.format; }
Int MeshPart::vtxs() const { return hasBase() ? base.vertexCount : render.vtxs(); }
Int MeshPart::tris() const { return hasBase() ? base.triCount : render.triCount; }
Int MeshPart::faces() const { return hasBase() ? base.triCount + base.quadCount : render.triCount; }
// A quad counts as two triangles: 10 triangles and 4 quads give 18 here but 14 from faces().
Int MeshPart::trisTotal() const { return hasBase() ? base.triCount + 2 * base.quadCount : render.triCount; }
Int MeshPart::quads() const { return hasBase() ? base.quadCount : 0; }

Bool MeshPart::getBox(Box &box) const { return base.getBox(box) || render.getBox(box); }

Flt MeshPart::area(Vec *center) const { return hasBase() ? base.area(center) : render.area(center); }

Long MeshPart::memUsage() const {
  return base.memUsage() + Long(render.vtxSize()) * render.vtxs() + Long(render.is16() ? 2 : 4) * render.indexBuffer.indNum;
}

MeshPart &MeshPart::drawGroup(Int group, const Enum *e) {
  // The unsigned comparison also turns away negative groups, which leave the mask at 0. Group 5
  // gives mask 32, and drawGroup() reads it back as 5.
  if (UInt(group) < 32) {
    drawMask = 1u << group;
    drawGroupId = e ? e->elmKey(group) : 0;
  } else {
    drawMask = 0;
    drawGroupId = 0;
  }
  return *this;
}

Int MeshPart::drawGroup() const { return drawMask ? BitHi(drawMask) : -1; }
}  // namespace XN
