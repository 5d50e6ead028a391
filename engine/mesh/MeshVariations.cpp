// The mesh's variation list and the edits that keep every part's variations in step with it.
#include "mesh/Mesh.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
template <typename F> void EachPart(Mesh &mesh, F f) {
  for (Int l = mesh.lodCount() - 1; l >= 0; l--)
    for (Int i = mesh.lod(l).partCount() - 1; i >= 0; i--) f(mesh.lod(l).parts[size_t(i)]);
}
}  // namespace

Mesh &Mesh::variations(Int count) {
  // Variation 0, the default, always exists, so the count can't fall below 1.
  if (count < 1) count = 1;
  if (count == variations()) return *this;
  Memc<VariationRecord> records;
  variationList.toRecords(records);
  Int old = records.elms();
  records.setNum(count);
  for (Int i = old; i < count; i++) records[i].id = NewVariationId();
  if (count < old)
    EachPart(*this, [count](MeshPart &p) {
      // Only parts with too many variations are cut. When the mesh grows, parts are left alone and
      // may hold fewer than the mesh, which is why remove and move first bring them up to its
      // count.
      if (p.variations() > count) p.variations(count);
    });
  variationList.fromRecords(records);
  return *this;
}

// The list leaves out the default, so variation i sits at i - 1. The unsigned compare rejects 0 as
// well as negative and too large indices, since 0 - 1 wraps to a huge value.
UInt Mesh::variationID(Int i) const { return UInt(i - 1) < UInt(variationList.count()) ? variationList.id(i - 1) : 0; }

CChar8 *Mesh::variationName(Int i) const { return UInt(i - 1) < UInt(variationList.count()) ? variationList.name(i - 1) : nullptr; }

Mesh &Mesh::variationName(Int i, const Str8 &name) {
  if (UInt(i - 1) >= UInt(variationList.count())) return *this;
  Memc<VariationRecord> records;
  variationList.toRecords(records);
  // Indexed by i, not i - 1, because the records include the default at 0.
  records[i].name = name;
  variationList.fromRecords(records);
  return *this;
}

// Gives 0, the default, for a null or empty name and -1 for an unknown one; callers must tell
// these apart. Searching from the end makes the highest index win among equal names.
Int Mesh::variationFind(CChar8 *name) const {
  if (!name || !name[0]) return 0;
  for (Int i = variationList.count(); i >= 1; i--)
    if (!Compare(variationList.name(i - 1), name)) return i;
  return -1;
}

Int Mesh::variationFind(UInt id) const {
  if (!id) return 0;
  for (Int i = variationList.count(); i >= 1; i--)
    if (variationList.id(i - 1) == id) return i;
  return -1;
}

Mesh &Mesh::variationRemove(Int i) {
  Int v = variations();
  // Removing the default is allowed while another variation can take its place, but the last one
  // stays.
  if (UInt(i) >= UInt(v) || v <= 1) return *this;
  EachPart(*this, [v, i](MeshPart &p) {
    // Evens out the part's count first, so that i means the same variation in the part as in the
    // mesh.
    p.variations(v);
    p.variationRemove(i);
  });
  Memc<VariationRecord> records;
  variationList.toRecords(records);
  records.remove(i, true);
  variationList.fromRecords(records);  // the record now first is the default: skipped
  return *this;
}

Mesh &Mesh::variationMove(Int from, Int to) {
  Int v = variations();
  if (UInt(from) >= UInt(v)) return *this;
  if (to < 0) to = 0;
  // The target is clamped rather than refused: with 4 variations, moving to 9 means moving to 3.
  if (to > v - 1) to = v - 1;
  if (from == to) return *this;
  EachPart(*this, [v, from, to](MeshPart &p) {
    p.variations(v);
    p.variationMove(from, to);
  });
  Memc<VariationRecord> records;
  variationList.toRecords(records);
  records.moveElm(from, to);
  // A default record moved away gets a fresh id (fromRecords); the new first one is skipped.
  variationList.fromRecords(records);
  return *this;
}

Mesh &Mesh::variationKeep(Int i) {
  if (variations() <= 1) return *this;
  EachPart(*this, [i](MeshPart &p) { p.variationKeep(i); });
  // Runs after the parts have been reduced to the kept variation, which is now the default and
  // needs no list entry.
  variationList.del();
  return *this;
}

// Merges names only; no part of this mesh is touched.
Mesh &Mesh::includeVariations(const Mesh &src) {
  Memc<VariationRecord> records;
  variationList.toRecords(records);
  Bool added = false;
  for (Int k = 1; k < src.variations(); k++) {
    CChar8 *name = src.variationName(k);
    if (!name || !name[0] || variationFind(name) >= 0) continue;
    // A name repeated in src is added once.
    Bool repeated = false;
    // variationFind can't see names added in this loop, because the list is rewritten only at the
    // end; hence the search through the records.
    for (Int r = 1; r < records.elms(); r++) repeated |= !Compare(records[r].name, name);
    if (repeated) continue;
    VariationRecord &r = records.New();
    r.name = name;
    added = true;
  }
  if (added) variationList.fromRecords(records);
  return *this;
}

Mesh &Mesh::setShader() {
  // Each level of detail is told its own index.
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).setShader(l);
  return *this;
}

Mesh &Mesh::sortByMaterials() {
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).sortByMaterials();
  return *this;
}
}  // namespace XN
