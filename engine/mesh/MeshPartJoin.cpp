// Joining parts: one part's geometry and buffers appended to another, two parts of a level
// merged, the parts of a level that agree in material, draw group or name merged, and a level
// turned into material-less fin geometry. Merged parts come without techniques (the caller runs
// setShader); parts moved unchanged keep theirs.
#include <utility>
#include <vector>

#include "memory/Memc.h"
#include "memory/Memory.h"
#include "mesh/Material.h"
#include "mesh/MeshEach.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
constexpr Flt JoinWeldEps = 0.000035f, JoinWeldNormalCos = 0.999f;

// The welding and buffer steps after a merge: the part's base welded when asked, its buffers
// rebuilt when the level had any, its base dropped when the level had none.
void FinishMerged(MeshPart &part, Bool weld, Bool any_base, Bool any_render) {
  if (weld) part.base.weldVtx(VERTEX_ALL, JoinWeldEps, JoinWeldNormalCos, false);
  if (any_render) part.setRender(true);
  if (!any_base) part.delBase();
}

// The part's geometry moved into dest (read back from its buffers when it has none).
void TakeGeometry(MeshPart &part, MeshBase &dest) {
  if (part.hasBase())
    Swap(dest, part.base);
  else
    dest.create(part.render);
}

Bool JoinsGroup(const MeshPart &q, const MeshPart &p, Bool test_material, Bool test_draw_group, Bool test_name) {
  if (!q.hasBase() && !q.hasRender()) return false;
  if (test_material && !q.sameMaterials(p)) return false;
  if (test_draw_group && q.drawGroup() != p.drawGroup()) return false;
  return !test_name || Compare(q.name, p.name) == 0;
}
}  // namespace

MeshPart &MeshPart::add(const MeshPart &src) {
  if (&src == this) return *this;
  base.add(src.base, 0xFFFFFFFF);
  render.add(src.render);
  if (!(src.flag & PART_MARKED)) flag &= ~PART_MARKED;
  for (Int i = variations(); i < src.variations(); i++) {
    Variation &v = variationSlots.New();
    v.material = src.variation(i).material;
    v.copyTechniques(src.variation(i));
  }
  return *this;
}

MeshLod &MeshLod::join(Int a, Int b, Bool weld) {
  if (a == b || UInt(a) >= UInt(partCount()) || UInt(b) >= UInt(partCount())) return *this;
  MeshPart &dest = parts[size_t(a)];
  dest.add(parts[size_t(b)]);
  if (weld) {
    Bool had_base = dest.hasBase();
    dest.setBase(true);
    FinishMerged(dest, true, had_base, dest.hasRender());
  }
  return remove(b);
}

MeshLod &MeshLod::joinAll(Bool test_material, Bool test_draw_group, Bool test_name, Bool weld) {
  Int n = partCount();
  if (n < 2) return *this;
  Bool any_base = false, any_render = false;
  for (const MeshPart &p : parts) any_base |= p.hasBase(), any_render |= p.hasRender();

  std::vector<MeshPart> joined;
  std::vector<Bool> merged;  // per joined part: made by a merge (else moved unchanged)
  if (!test_material && !test_draw_group && !test_name) {
    MeshPart &all = joined.emplace_back();
    all.copyParams(parts[0], false);
    for (const MeshPart &p : parts)
      if (!(p.flag & PART_MARKED)) all.flag &= ~PART_MARKED;
    all.base.createAllParts(*this, 0xFFFFFFFF, false);
    merged.push_back(true);
  } else {
    Memc<MeshBase> group;
    for (Int k = n - 1; k >= 0; k--) {
      MeshPart &p = parts[size_t(k)];
      if (!p.hasBase() && !p.hasRender()) continue;
      group.clear();
      Bool marked = p.flag & PART_MARKED;
      for (Int j = k - 1; j >= 0; j--) {
        MeshPart &q = parts[size_t(j)];
        if (!JoinsGroup(q, p, test_material, test_draw_group, test_name)) continue;
        if (!(q.flag & PART_MARKED)) marked = false;
        TakeGeometry(q, group.New());
        q.del();
      }
      if (!group.elms()) {
        joined.push_back(std::move(p));
        merged.push_back(false);
        continue;
      }
      TakeGeometry(p, group.New());
      MeshPart &m = joined.emplace_back();
      m.copyParams(p, false);
      if (!marked) m.flag &= ~PART_MARKED;
      m.base.create(group.data(), group.elms(), 0xFFFFFFFF, false);
      merged.push_back(true);
    }
  }
  for (size_t i = 0; i < joined.size(); i++)
    if (merged[i]) FinishMerged(joined[i], weld, any_base, any_render);
  parts = std::move(joined);
  return *this;
}

MeshLod &MeshLod::createEdgeFins(Bool join) {
  for (Int i = partCount() - 1; i >= 0; i--) {
    const Material *m = parts[size_t(i)].material(0);
    if (m && m->hasAlpha()) {
      remove(i);
      break;
    }
  }
  if (join) joinAll(false, true, false, true);
  ForPartsLastFirst(*this, [](MeshPart &p) {
    p.base.createEdgeFins();
    p.setMaterial(MaterialPtr(), 0);
    p.variations(0);
  });
  return ForPartsLastFirst(*this, [](MeshPart &p) { p.setRender(false, false); });
}

Mesh &Mesh::joinAll(Bool test_material, Bool test_draw_group, Bool test_name, Bool weld) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.joinAll(test_material, test_draw_group, test_name, weld); });
}
Mesh &Mesh::createEdgeFins(Bool join) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.createEdgeFins(join); });
}
}  // namespace XN
