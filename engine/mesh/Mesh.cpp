/*
 * Builds, joins and trims a mesh's levels of detail and picks the one to draw. Level 0 is the
 * mesh's own MeshLod base and level i sits in lods[i - 1], so edits at the front swap the base
 * part alone and leave box, skeleton and variations in place. Joining geometry into level 0 widens
 * the box and moves the centre with it, and getDrawLodIndex measures its distance from that
 * centre.
 */
#include "mesh/Mesh.h"

#include <utility>

#include "cache/Enum.h"
#include "graphics/LodDist.h"

namespace XN {
void Mesh::zeroBounds() {
  box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  lodCenter = Vec(0, 0, 0);
}

Mesh &Mesh::del() {
  while (!lods.empty()) lods.pop_back();  // last level first
  lods.shrink_to_fit();
  MeshLod::del();
  variationList.del();
  boneMap.del();
  zeroBounds();
  skeleton_ = nullptr;
  draw_group_enum_ = nullptr;
  return *this;
}

Mesh &Mesh::create(Int parts) {
  del();
  MeshLod::create(parts);
  return *this;
}

void Mesh::copyParams(const Mesh &src) {
  if (this == &src) return;
  box = src.box;
  lodCenter = src.lodCenter;
  skeleton_ = src.skeleton_;
  draw_group_enum_ = src.draw_group_enum_;
  boneMap = src.boneMap;
  variationList = src.variationList;
}

Mesh &Mesh::create(const Mesh &src, UInt flag_and) {
  // Copying onto itself filters each level in place.
  if (this == &src) {
    for (Int i = lodCount() - 1; i >= 0; i--) lod(i).create(lod(i), flag_and);
    return *this;
  }
  lods.resize(src.lods.size());
  for (Int i = 0; i < lodCount(); i++) lod(i).create(src.lod(i), flag_and);
  copyParams(src);
  return *this;
}

Mesh &Mesh::create(const Mesh *meshes, Int num, UInt flag_and) {
  if (!meshes || num <= 0) return del();
  Long total = 0;
  for (Int k = 0; k < num; k++) total += meshes[k].partCount();
  // Built aside and swapped in at the end, because this mesh may be among the sources and must
  // stay intact while they are read.
  Mesh temp;
  temp.MeshLod::create(Int(total));
  temp.copyParams(meshes[0]);
  Bool any = false;
  Int next = 0;
  for (Int k = 0; k < num; k++) {
    const Mesh &m = meshes[k];
    // A mesh without vertices is skipped, so its box cannot stretch the union.
    if (m.vtxs()) {
      if (any)
        temp.box.include(m.box);
      else
        temp.box = m.box;
      any = true;
    }
    for (const MeshPart &part : m.parts) temp.parts[size_t(next++)].create(part, flag_and);
  }
  std::swap(*this, temp);
  if (num > 1) setCenter();
  return *this;
}

Mesh &Mesh::add(const Mesh &src) {
  if (!parts.empty()) {
    if (src.vtxs()) {
      if (vtxs()) {
        box.include(src.box);
        setCenter();
      } else {
        box = src.box;
        lodCenter = src.lodCenter;
      }
    }
    includeVariations(src);
  } else if (this != &src) {
    copyParams(src);
  }
  if (src.lodCount() > lodCount()) setLods(src.lodCount());
  for (Int i = 0; i < src.lodCount(); i++) lod(i).add(src.lod(i), &src, this);
  return *this;
}

namespace {
template <typename T> void AddToLevel0(Mesh &mesh, const T &what) {
  Box added;
  Bool has_box = what.getBox(added);
  // Read before the add, which changes the vertex count; the cast below picks the level's own add,
  // as Mesh::add would come straight back here.
  Bool had_vertices = mesh.vtxs() != 0;
  static_cast<MeshLod &>(mesh).add(what);
  if (!has_box) return;
  if (had_vertices)
    mesh.box.include(added);
  else
    mesh.box = added;
  mesh.lodCenter = (mesh.box.min + mesh.box.max) * 0.5f;
}
}  // namespace

Mesh &Mesh::add(const MeshBase &geometry) {
  AddToLevel0(*this, geometry);
  return *this;
}

Mesh &Mesh::add(const MeshPart &part) {
  AddToLevel0(*this, part);
  return *this;
}

Mesh &Mesh::remove(Int part, Bool set_box) {
  if (UInt(part) < UInt(partCount())) {
    MeshLod::remove(part);
    if (set_box) setBox();
  }
  return *this;
}

Mesh &Mesh::setLods(Int n) {
  if (n <= 0) return del();
  while (Int(lods.size()) > n - 1) lods.pop_back();
  lods.resize(size_t(n - 1));
  return *this;
}

MeshLod &Mesh::newLod() {
  // Read before the append, while the last index still means the old last level.
  Flt d = lod(lodCount() - 1).dist;
  MeshLod &l = lods.emplace_back();
  l.dist = d;
  return l;
}

MeshLod &Mesh::newLod(Int i) {
  if (i < 0) i = 0;
  if (i > lodCount()) i = lodCount();
  if (i >= 1) {
    MeshLod fresh;
    fresh.dist = lod(i - 1).dist;
    return *lods.insert(lods.begin() + (i - 1), std::move(fresh));
  }
  MeshLod fresh;
  fresh.dist = dist;
  // The empty level goes in front, then trades contents with level 0, so the old level 0 becomes
  // level 1.
  MeshLod &old0 = *lods.insert(lods.begin(), std::move(fresh));
  std::swap(static_cast<MeshLod &>(*this), old0);
  return *this;
}

Mesh &Mesh::removeLod(Int i) {
  if (UInt(i) >= UInt(lodCount())) return *this;
  if (i >= 1) {
    lods.erase(lods.begin() + (i - 1));
  } else if (!lods.empty()) {
    std::swap(static_cast<MeshLod &>(*this), lods.front());
    lods.erase(lods.begin());
  } else {
    del();
  }
  return *this;
}

Flt Mesh::lodQuality(Int l, Int base_lod) const {
  if (UInt(l) >= UInt(lodCount()) || UInt(base_lod) >= UInt(lodCount())) return 0;
  const MeshLod &a = lod(l), &b = lod(base_lod);
  Int v = b.vtxs(), t = b.trisTotal();
  // Ratios to the base level, averaged: 500 of 1000 triangles and 300 of 500 vertices give 0.55. A
  // zero base count makes its ratio 1.
  Flt x = t ? Flt(a.trisTotal()) / t : 1, y = v ? Flt(a.vtxs()) / v : 1;
  return (x + y) * 0.5f;
}

Int Mesh::getDrawLodIndex(const Matrix &matrix) const {
  if (lods.empty()) return 0;
  Flt d = GetLodDist2(lodCenter, matrix);
  // Farthest level first, relying on increasing dist: with levels 1 and 2 at 10 and 20, d = 15
  // gives level 1.
  for (Int i = lodCount() - 1; i >= 1; i--)
    if (d >= lod(i).dist) return i;
  return 0;
}

Bool Mesh::setBox(Bool skip_marked) {
  if (getBox(box, skip_marked)) {
    setCenter();
    return true;
  }
  zeroBounds();
  return false;
}

Mesh &Mesh::drawGroupEnum(const Enum *e, Bool reset) {
  draw_group_enum_ = e;
  for (Int l = lodCount() - 1; l >= 0; l--)
    for (MeshPart &p : lod(l).parts) {
      Int index = e ? e->findKey(p.drawGroupId) : -1;
      // The unsigned test turns away -1 as well as indices too large for a 32-bit mask; index 3
      // gives mask 8.
      if (UInt(index) < 32)
        p.drawMask = 1u << index;
      else if (reset)
        p.drawMask = 1;
    }
  return *this;
}
}  // namespace XN
