// Blocks: creation, layers, cell access, the palette and types, clean-up; the map's placement
// and neighbour look-up.
#include "game/Blocks.h"

namespace XN {
// The old content goes first because cells are indexed by z * resolution_ + x and would be misread
// at another resolution. Resolution is clamped to 0..BlocksMaxResolution, and a subdivision below
// 1 becomes 1.
Blocks &Blocks::create(Int resolution, Int subdivision) {
  del();
  resolution_ = resolution < 0 ? 0 : resolution > BlocksMaxResolution ? BlocksMaxResolution : resolution;
  subdivision_ = subdivision > 0 ? subdivision : 1;
  return *this;
}

Blocks &Blocks::del() {
  mesh.del();
  layers_.del();
  palette_.list.del();
  palette_.last = 0;
  types_.del();
  resolution_ = subdivision_ = 0;
  return *this;
}

Blocks &Blocks::subDivision(Int s) {
  subdivision_ = s > 0 ? s : 1;
  return *this;
}

// Binary search for the first layer at or above y, which relies on layers_ being sorted by y. With
// layers at -2, 0 and 5, y = 3 gives 2, the place to insert it; y = 9 gives 3, one past the end.
Int Blocks::layerIndex(Int y) const {
  Int low = 0, high = layers_.elms();
  while (low < high) {
    Int middle = (low + high) / 2;
    if (layers_[middle].y < y) low = middle + 1;
    else high = middle;
  }
  return low;
}

const BlocksLayer *Blocks::layer(Int y) const {
  Int i = layerIndex(y);
  return i < layers_.elms() && layers_[i].y == y ? &layers_[i] : nullptr;
}
BlocksLayer *Blocks::layer(Int y) { return const_cast<BlocksLayer *>(static_cast<const Blocks *>(this)->layer(y)); }

// Walks up from start and stops at the first higher layer. A start beyond the wanted layer yields
// null even though the layer exists.
const BlocksLayer *Blocks::layer(Int y, Int start) const {
  for (Int i = start > 0 ? start : 0; i < layers_.elms(); i++) {
    const BlocksLayer &l = layers_[i];
    if (l.y == y) return &l;
    if (l.y > y) break;
  }
  return nullptr;
}

// Walks from the hinted layer, which is cheap for look-ups at nearby heights. hint is left at the
// layer reached even on a miss: with layers 0, 3, 7, y = 5 and hint 0, it ends at 1 and the result
// is null.
const BlocksLayer *Blocks::layerNear(Int y, Int &hint) const {
  const Int n = layers_.elms();
  if (!n) {
    hint = 0;
    return nullptr;
  }
  Int i = hint < 0 ? 0 : hint >= n ? n - 1 : hint;
  while (layers_[i].y < y && i + 1 < n && layers_[i + 1].y <= y) i++;
  while (layers_[i].y > y && i > 0 && layers_[i - 1].y >= y) i--;
  hint = i;
  return layers_[i].y == y ? &layers_[i] : nullptr;
}

BlocksLayer &Blocks::getLayer(Int y) {
  Int i = layerIndex(y);
  if (i < layers_.elms() && layers_[i].y == y) return layers_[i];
  BlocksLayer &l = layers_.NewAt(i);
  l.y = y;
  l.cells.setNum(resolution_ * resolution_);
  ZeroN(l.cells.data(), l.cells.elms());
  return l;
}

Bool Blocks::isBlock(const VecI &pos) const {
  if (!inside(pos.x, pos.z)) return false;
  const BlocksLayer *l = layer(pos.y);
  return l && l->cell(pos.x, pos.z, resolution_);
}

Bool Blocks::isBlock(const VecI &pos, Int start) const {
  if (!inside(pos.x, pos.z)) return false;
  const BlocksLayer *l = layer(pos.y, start);
  return l && l->cell(pos.x, pos.z, resolution_);
}

Byte Blocks::type(Int x, Int y, Int z) const {
  if (!inside(x, z)) return 0;
  const BlocksLayer *l = layer(y);
  return l ? l->cell(x, z, resolution_) : 0;
}

Bool Blocks::type(Int x, Int y, Int z, Byte t) {
  if (!inside(x, z)) return false;
  BlocksLayer *l = layer(y);
  if (!l) {
    // Clearing a cell in an absent layer changes nothing, so no layer is made for it.
    if (!t) return false;
    l = &getLayer(y);
  }
  Byte &cell = l->cells[z * resolution_ + x];
  if (cell == t) return false;
  cell = t;
  return true;
}

// Three null materials clear the cell; one or two are refused. Equal triples share one type, and
// false can also mean that the cell already held it.
Bool Blocks::set(Int x, Int y, Int z, const MaterialPtr &top, const MaterialPtr &side, const MaterialPtr &bottom) {
  if (!top && !side && !bottom) return type(x, y, z, 0);
  if (!top || !side || !bottom || !inside(x, z)) return false;
  const Int t = PaletteIndex(palette_, top), s = PaletteIndex(palette_, side), b = PaletteIndex(palette_, bottom);
  if (t < 0 || s < 0 || b < 0) return false;
  const BlocksType wanted{Byte(t), Byte(s), Byte(b)};
  // Entry 0 is kept for the empty cell, so an added triple gets index 1 or higher.
  if (!types_.elms()) types_.New();
  Int index = 0;
  while (index < types_.elms() && types_[index] != wanted) index++;
  if (index == types_.elms()) {
    if (types_.elms() >= BlocksMaxTypes) return false;
    types_.add(wanted);
  }
  return type(x, y, z, Byte(index));
}

void Blocks::materials(const VecI &pos, MaterialPtr &top, MaterialPtr &side, MaterialPtr &bottom) const {
  const Int t = type(pos.x, pos.y, pos.z);
  top = side = bottom = MaterialPtr();
  if (!t || t >= types_.elms()) return;
  const BlocksType &bt = types_[t];
  const Memc<MaterialPtr> &list = palette_.list;
  if (bt.top < list.elms()) top = list[bt.top];
  if (bt.side < list.elms()) side = list[bt.side];
  if (bt.bottom < list.elms()) bottom = list[bt.bottom];
}

MaterialPtr Blocks::material(const VecI &pos) const {
  MaterialPtr top, side, bottom;
  materials(pos, top, side, bottom);
  return top;
}

Blocks &Blocks::removeEmptyLayers() {
  const Int cells = resolution_ * resolution_;
  // From the last down, so a removal does not shift layers still to be checked.
  for (Int i = layers_.elms() - 1; i >= 0; i--) {
    const Byte *c = layers_[i].cells.data();
    Int k = 0;
    while (k < cells && !c[k]) k++;
    if (k == cells) layers_.remove(i, true);
  }
  return *this;
}

// Drops types that no cell names and palette entries that no used type names, then renumbers cells
// and types to match. With fewer than two palette entries nothing is touched, unused types
// included.
Blocks &Blocks::clean() {
  const Int entries = palette_.list.elms(), cells = resolution_ * resolution_;
  if (entries < 2) return *this;
  // The types any cell names, then the entries any used type names.
  Bool type_used[BlocksMaxTypes] = {}, entry_used[PaletteMaxEntries] = {};
  type_used[0] = entry_used[0] = true;
  for (const BlocksLayer &l : layers_)
    for (Int k = 0; k < cells; k++) type_used[l.cells[k]] = true;
  for (Int t = 1; t < types_.elms(); t++)
    if (type_used[t])
      for (Byte e : {types_[t].top, types_[t].side, types_[t].bottom})
        if (e < entries) entry_used[e] = true;
  // Parts show entry i + 1: drop those of unused entries, last first.
  for (Int e = entries - 1; e >= 1; e--)
    if (!entry_used[e]) mesh.remove(e - 1);
  // Unused types go; cells naming no type (beyond the list) become empty.
  Byte type_remap[BlocksMaxTypes] = {};
  // Numbers the survivors in order before types_ shrinks: with types 0, 1 and 3 of 0..4 in use, 3
  // becomes 2, while 2 and 4 map to 0.
  Int next = 0;
  for (Int t = 0; t < types_.elms(); t++)
    if (type_used[t]) type_remap[t] = Byte(next++);
  for (Int t = types_.elms() - 1; t >= 1; t--)
    if (!type_used[t]) types_.remove(t, true);
  for (BlocksLayer &l : layers_)
    for (Int k = 0; k < cells; k++) l.cells[k] = type_remap[l.cells[k]];
  // Unused entries go and the types follow them.
  Byte entry_remap[PaletteMaxEntries];
  if (RemoveUnused(palette_.list, entry_used, entry_remap)) {
    // The remembered position may now name another entry.
    palette_.last = 0;
    for (BlocksType &t : types_)
      for (Byte *e : {&t.top, &t.side, &t.bottom}) *e = *e < entries ? entry_remap[*e] : Byte(0);
  }
  return *this;
}

Matrix BlocksMap::areaMatrix(Int x, Int z) const {
  Matrix m = matrix;
  // The offset follows the map's own axes, so areas stay aligned when the map is turned or scaled:
  // area_size 16 and x = 2 add m.x * 32.
  m.pos += m.x * Flt(x * area_size) + m.z * Flt(z * area_size);
  return m;
}

BlocksNeighbours BlocksMap::neighbours(Int x, Int z, const Blocks *area) const {
  // A neighbour of another resolution counts as absent, since its cells would not match one to
  // one; with a null area there is nothing to compare and it is taken as found.
  auto take = [&](Int nx, Int nz) -> const Blocks * {
    const Blocks *b = get(nx, nz);
    return b && area && b->resolution() != area->resolution() ? nullptr : b;
  };
  BlocksNeighbours n;
  n.rf = take(x + 1, z + 1);
  n.rb = take(x + 1, z - 1);
  n.lf = take(x - 1, z + 1);
  n.lb = take(x - 1, z - 1);
  n.f = take(x, z + 1);
  n.b = take(x, z - 1);
  n.r = take(x + 1, z);
  n.l = take(x - 1, z);
  return n;
}
}  // namespace XN
