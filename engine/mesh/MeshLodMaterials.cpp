// Technique choice over a level and the ordering of its parts by their materials.
#include <utility>

#include "mesh/Material.h"
#include "mesh/MeshLod.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// Slot orders of a multi-material part: by the materials' cache names, descending without case
// (so an empty slot, with no name, comes last); equal names keep their order.
void SortSlotsByName(MeshPart &p) {
  Byte order[4] = {0, 1, 2, 3};
  CChar *names[4];
  for (Int i = 0; i < 4; i++) names[i] = p.material(i) ? p.material(i).name() : nullptr;
  for (Int i = 1; i < 4; i++)
    for (Int j = i; j > 0 && ComparePath(names[order[j - 1]], names[order[j]]) < 0; j--) std::swap(order[j - 1], order[j]);
  p.remapMaterials(order);
}

// How many of prev's materials the candidate also uses.
Int SharedMaterials(const MeshPart &prev, const MeshPart &candidate) {
  Int score = 0;
  for (Int i = 0; i < 4; i++) {
    const Material *m = prev.material(i);
    if (!m) continue;
    for (Int j = 0; j < 4; j++)
      if (candidate.material(j) == m) {
        score++;
        break;
      }
  }
  return score;
}
}  // namespace

MeshLod &MeshLod::setShader(Int lod_index) {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].setShader(lod_index);
  return *this;
}

MeshLod &MeshLod::sortByMaterials() {
  for (MeshPart &p : parts)
    if (p.material1 || p.material2 || p.material3) SortSlotsByName(p);
  for (Int a = 1; a < partCount(); a++) {
    const MeshPart &prev = parts[size_t(a - 1)];
    Int best = -1, best_score = 0;
    for (Int c = a; c < partCount(); c++) {
      Int score = SharedMaterials(prev, parts[size_t(c)]);
      if (score > best_score) {
        best_score = score;
        best = c;
      }
    }
    if (best > a) parts[size_t(a)].swap(parts[size_t(best)]);
  }
  return *this;
}
}  // namespace XN
