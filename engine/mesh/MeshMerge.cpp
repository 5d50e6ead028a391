// MeshBase merges: several records joined into one, vertices appended in list order and element
// indices moved past the vertices before them.
#include <algorithm>

#include "memory/Memory.h"
#include "memory/Memt.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt MergeKeptFlags = ~UInt(MESH_ADJACENCY);  // 0xFF3CF5FF

// The value a merged vertex gets in an array its source lacks.
void FillMergeDefault(Byte *dest, const MeshArray &a, Int n) {
  if (a.flag == VERTEX_WEIGHTS || a.flag == VERTEX_MATERIAL) {
    for (Int i = 0; i < n; i++) reinterpret_cast<VecB4 *>(dest)[i] = VecB4(255, 0, 0, 0);
  } else if (a.flag == VERTEX_COLOR) {
    SetMem(dest, 255, Int(CheckedBytes(n, a.elm_size)));
  } else {
    Zero(dest, Int(CheckedBytes(n, a.elm_size)));
  }
}

Bool IsIndexArray(UInt flag) { return flag == EDGE_VERTICES || flag == TRI_VERTICES || flag == QUAD_VERTICES; }
Bool IsIdArray(UInt flag) { return flag & MESH_IDS; }

// Copies one source's elements of one array to dest: indices moved by offset, ids set to the
// source's place when asked, other values copied (zeros where the source lacks them).
void AppendMergeElements(Byte *dest, const MeshArray &a, CPtr src, Int n, Int offset, Int place, Bool set_ids) {
  Int bytes = Int(CheckedBytes(n, a.elm_size));
  Int *ints = reinterpret_cast<Int *>(dest);
  if (IsIdArray(a.flag) && set_ids) {
    for (Int i = 0; i < n; i++) ints[i] = place;
    return;
  }
  Copy(dest, src, bytes);
  if (IsIndexArray(a.flag) && src && offset)
    for (Long i = 0, count = bytes / Long(sizeof(Int)); i < count; i++) ints[i] += offset;
}

// The summed count of one group, stopped as out of memory when its index array would not fit.
Int MergedCount(Long total, Int index_size) {
  CheckedBytes(total, index_size);
  return Int(total);
}
}  // namespace

MeshBase &MeshBase::create(const MeshBase *const src[], Int num, UInt flag_and, Bool set_ids) {
  if (!src) num = 0;
  Long totals[4] = {};
  UInt bits = 0;
  for (Int j = 0; j < num; j++)
    if (const MeshBase *s = src[j]) {
      for (Int g = 0; g < 4; g++) totals[g] += std::max(MeshElementCount(*s, MeshElementGroup(g)), 0);
      bits |= s->flag();
    }
  MeshBase temp;
  temp.create(MergedCount(totals[0], sizeof(Vec)), MergedCount(totals[1], sizeof(VecI2)), MergedCount(totals[2], sizeof(VecI)),
              MergedCount(totals[3], sizeof(VecI4)), (flag_and & MergeKeptFlags & bits) | (set_ids ? UInt(MESH_IDS) : 0));

  Int at[4] = {};  // elements written so far per group
  Int offset = 0;  // vertices before the current source
  for (Int j = 0; j < num; j++) {
    const MeshBase *s = src[j];
    if (!s) continue;
    for (const MeshArray &a : MeshArrays) {
      Byte *dest = static_cast<Byte *>(a.in(temp));
      Int n = std::max(MeshElementCount(*s, a.group), 0);
      if (!dest || !n) continue;
      dest += Long(at[Int(a.group)]) * a.elm_size;
      CPtr from = a.in(*s);
      if (a.group == MeshElementGroup::VERTEX) {
        if (from) Copy(dest, from, Int(CheckedBytes(n, a.elm_size)));
        else FillMergeDefault(dest, a, n);
      } else {
        AppendMergeElements(dest, a, from, n, offset, j, set_ids);
      }
    }
    for (Int g = 0; g < 4; g++) at[g] += std::max(MeshElementCount(*s, MeshElementGroup(g)), 0);
    offset += std::max(s->vertexCount, 0);
  }
  Swap(*this, temp);
  return *this;
}

MeshBase &MeshBase::create(const MeshBase src[], Int num, UInt flag_and, Bool set_ids) {
  if (!src) num = 0;
  Memt<const MeshBase *, 4096> list;
  list.setNum(std::max(num, 0));
  for (Int i = 0; i < num; i++) list[i] = &src[i];
  return create(list.data(), num, flag_and, set_ids);
}

MeshBase &MeshBase::add(const MeshBase &src, UInt flag_and) {
  if (!src.vertexCount && !src.edgeCount && !src.triCount && !src.quadCount) return *this;
  const MeshBase *both[] = {this, &src};
  return create(both, 2, flag_and, false);
}
}  // namespace XN
