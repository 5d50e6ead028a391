// The variations of a part: slot count, access, the drawn variation and the edits that the
// mesh's variation list makes on every part.
#include <utility>

#include "memory/Memory.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
const Variation EmptyVariation;

// Variation i of the part (0 the default), i < n.
Variation &At(MeshPart &p, Int i) { return i ? p.variationSlots[i - 1] : p.defaultVariation; }
}  // namespace

void MeshPart::variations(Int count) {
  Int slots = count > 1 ? count - 1 : 0, old = variationSlots.elms();
  if (slots == old) return;
  variationSlots.setNum(slots);
  for (Int i = old; i < slots; i++) variationSlots[i].material = defaultVariation.material;
  for (Int i = old; i < slots; i++) setShader(0);
}

const Variation &MeshPart::variation(Int i) const {
  if (i == 0) return defaultVariation;
  if (UInt(i - 1) < UInt(variationSlots.elms())) return variationSlots[i - 1];
  return EmptyVariation;
}

void MeshPart::variation(Int i, const MaterialPtr &m) {
  if (i == 0) {
    setMaterial(m, 0);
  } else if (UInt(i - 1) < UInt(variationSlots.elms())) {
    variationSlots[i - 1].material = m;
    setShader(0);
  }
}

void MeshPart::variationRemove(Int i) {
  if (i >= 1) {
    variationSlots.remove(i - 1);
  } else if (i == 0 && variationSlots.elms()) {
    std::swap(defaultVariation, variationSlots[0]);
    variationSlots.remove(0);
  }
}

void MeshPart::variationMove(Int from, Int to) {
  Int n = variations();
  if (UInt(from) >= UInt(n)) return;
  if (to < 0) to = 0;
  if (to > n - 1) to = n - 1;
  if (from == to) return;
  // The n records in one run (default first), moved, and laid back.
  Memc<Variation> all;
  all.setNum(n);
  for (Int i = 0; i < n; i++) std::swap(all[i], At(*this, i));
  all.moveElm(from, to);
  for (Int i = 0; i < n; i++) std::swap(all[i], At(*this, i));
}

void MeshPart::variationKeep(Int i) {
  if (i >= 1 && i < variations()) std::swap(defaultVariation, variationSlots[i - 1]);
  variationSlots.del();
}

void MeshPart::variationsRemap(const Mesh &from, const Mesh &to) {
  if (&from == &to) return;
  Int n = variations();
  Memc<Variation> old;
  old.setNum(n);
  for (Int i = 0; i < n; i++) std::swap(old[i], At(*this, i));
  variationSlots.setNum(to.variations() - 1);
  for (Int k = to.variations() - 1; k >= 0; k--) {
    Int b = k ? from.variationFind(to.variationName(k)) : 0;
    const Variation &source = UInt(b) < UInt(n) ? old[b] : old[0];
    Variation &dest = At(*this, k);
    dest.material = source.material;
    dest.copyTechniques(source);
  }
}
}  // namespace XN
