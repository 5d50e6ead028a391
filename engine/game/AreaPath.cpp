/*
 * Keeps an area's walkability grid and divides its walkable cells into connected regions.
 * Creating, resampling, joining quarters and enlarging one quarter fill the grid first and then
 * pass through rebuild, which relabels the cells by union-find and refills the links. Editing a
 * cell only marks the grid changed, so region numbers, group count and links are stale until
 * rebuild runs. Saving writes them as they stand; loading does not rebuild, but checks them
 * against each other and empties the object when they disagree.
 */
#include "game/AreaPath.h"

#include <utility>

#include "file/File.h"
#include "game/WorldSettings.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

namespace XN {
namespace {
constexpr Int AreaPathV0Side = 32;

// The source line nearest to the centre of line i of n lines spread over the source lines
// first .. first + count - 1.
Int AreaPathNearest(Int i, Int n, Int first, Int count) { return first + Int((Long(2 * i + 1) * count) / (2 * Long(n))); }

// Union-find over cell indices; the smaller index represents a set.
Int AreaPathRoot(Memc<Int> &parent, Int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

void AreaPathUnion(Memc<Int> &parent, Int a, Int b) {
  a = AreaPathRoot(parent, a);
  b = AreaPathRoot(parent, b);
  // The larger root is hung under the smaller, so a parent is never above its cell's index and
  // chains cannot loop.
  if (a < b) std::swap(a, b);
  parent[a] = b;
}

void AreaPathAddLink(Memc<AreaPathLink> &links, Byte a, Byte b, Byte cost) {
  // Sorted ends make the pairs (3, 1) and (1, 3) one record, which keeps the lowest cost.
  const Byte low = a < b ? a : b, high = a < b ? b : a;
  for (AreaPathLink &l : links)
    if (l.low == low && l.high == high) {
      if (cost < l.cost) l.cost = cost;
      return;
    }
  links.add(AreaPathLink{low, high, cost});
}
}  // namespace

AreaPath &AreaPath::create(Int res) {
  if (res < 1) return del();
  map_.create(res, res, 1, IMAGE_I8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) row(y)[x] = 0;
  return rebuild();
}

AreaPath &AreaPath::del() {
  changed_ = false;
  groups_ = 0;
  map_.del();
  links_.del();
  return *this;
}

AreaPath &AreaPath::resize(Int res) {
  const Int old = resolution();
  if (res < 1 || !old) return create(res);
  Image src(map_);
  map_.create(res, res, 1, IMAGE_I8, IMAGE_MODE_MEMORY, 1);
  // Taking the line nearest each centre spreads the picks evenly: from 2 to 4 cells, x = 0..3
  // takes old 0, 0, 1, 1; from 4 to 2, x = 0 and 1 take old 1 and 3.
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) row(y)[x] = src.data()[AreaPathNearest(x, res, 0, old) + Long(AreaPathNearest(y, res, 0, old)) * src.pitch()];
  return rebuild();
}

AreaPath &AreaPath::createFromQuarters(const AreaPath *a, const AreaPath *b, const AreaPath *c, const AreaPath *d, const WorldSettings &settings) {
  // An odd side gives the extra line to the low quarters: res 5 makes low 3, leaving 2 for the
  // high ones.
  const Int res = settings.pathRes(), low = (res + 1) / 2;
  // Leaves each cell walkable, which is what an absent or empty quarter keeps.
  create(res);
  const AreaPath *quarters[2][2] = {{a, b}, {c, d}};  // [high row][high column]
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) {
      const Bool hx = x >= low, hy = y >= low;
      const AreaPath *src = quarters[hy][hx];
      const Int n = src ? src->resolution() : 0;
      if (!n) continue;
      const Int qw = hx ? res - low : low, qh = hy ? res - low : low;
      row(y)[x] = src->cell(AreaPathNearest(x - (hx ? low : 0), qw, 0, n), AreaPathNearest(y - (hy ? low : 0), qh, 0, n));
    }
  return rebuild();
}

AreaPath &AreaPath::createFromHalf(const AreaPath &src, Bool high_x, Bool high_y, const WorldSettings &settings) {
  const Int res = settings.pathRes(), n = src.resolution();
  // create would overwrite the cells still to be read, so a grid taken from itself works from a
  // copy; map_ is enough, as cell reads nothing else.
  if (&src == this) {
    AreaPath copy;
    copy.map_ = map_;
    return createFromHalf(copy, high_x, high_y, settings);
  }
  create(res);
  if (!n) return *this;
  const Int x0 = high_x ? n / 2 : 0, y0 = high_y ? n / 2 : 0, qw = high_x ? n - n / 2 : (n + 1) / 2, qh = high_y ? n - n / 2 : (n + 1) / 2;
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) row(y)[x] = src.cell(AreaPathNearest(x, res, x0, qw), AreaPathNearest(y, res, y0, qh));
  return rebuild();
}

AreaPath &AreaPath::rebuild() {
  const Int res = resolution();
  groups_ = 0;
  links_.clear();
  changed_ = false;
  if (!res) return *this;

  Memc<Int> parent;
  parent.setNum(res * res);
  for (Int i = 0; i < res * res; i++) parent[i] = i;
  auto open = [&](Int x, Int y) { return x < res && y < res && row(y)[x] != Blocked; };
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) {
      if (!open(x, y)) continue;
      const Int i = x + y * res;
      const Bool right = open(x + 1, y), down = open(x, y + 1);
      if (right) AreaPathUnion(parent, i, i + 1);
      if (down) AreaPathUnion(parent, i, i + res);
      // The opposite diagonal needs no test: the walkable cell between its two ends is joined to
      // both by a side.
      if ((right || down) && open(x + 1, y + 1)) AreaPathUnion(parent, i, i + res + 1);
    }

  // Regions numbered from the last cell backwards; label holds number + 1 per root.
  Memc<Int> label;
  label.setNumZero(res * res);
  Int regions = 0;
  for (Int i = res * res - 1; i >= 0; i--)
    if (open(i % res, i / res)) {
      Int &l = label[AreaPathRoot(parent, i)];
      if (!l) l = ++regions;
    }
  const Int numbered = regions <= Unlabelled + 1 ? regions : Unlabelled;
  // open keeps giving the same answers while the cells are overwritten: walkable ones get at most
  // 254 and blocked ones are skipped.
  for (Int i = 0; i < res * res; i++)
    if (open(i % res, i / res)) {
      const Int number = label[AreaPathRoot(parent, i)] - 1;
      row(i / res)[i % res] = Byte(number < numbered ? number : Unlabelled);
    }
  groups_ = Byte(numbered);

  // Adjacent cells of different regions; with the connection rule above this finds none in a
  // freshly labelled grid, but keeps the record consistent for grids labelled elsewhere.
  static constexpr Int Offsets[4][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}};
  // Together the four offsets visit each neighbouring pair once, and none has a negative y, so ny
  // needs no lower bound.
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) {
      const Byte v = row(y)[x];
      if (v >= groups_) continue;
      for (const auto &o : Offsets) {
        const Int nx = x + o[0], ny = y + o[1];
        if (nx < 0 || nx >= res || ny >= res) continue;
        const Byte n = row(ny)[nx];
        if (n >= groups_ || n == v) continue;
        const Bool diagonal = o[0] && o[1];
        if (diagonal && !open(nx, y) && !open(x, ny)) continue;
        AreaPathAddLink(links_, v, n, diagonal ? 7 : 5);
      }
    }
  return *this;
}

Byte AreaPath::cell(Int x, Int y) const {
  const Int res = resolution();
  return x >= 0 && y >= 0 && x < res && y < res ? row(y)[x] : Blocked;
}

AreaPath &AreaPath::walkable(Int x, Int y, Bool walkable) {
  const Int res = resolution();
  if (x >= 0 && y >= 0 && x < res && y < res) {
    // An opened cell has no region until rebuild, even if it held a number before.
    row(y)[x] = walkable ? Unlabelled : Blocked;
    changed_ = true;
  }
  return *this;
}

Bool AreaPath::walkable(Int x, Int y) const { return cell(x, y) != Blocked; }

Bool AreaPath::allWalkable() const {
  const Int res = resolution();
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++)
      if (row(y)[x] == Blocked) return false;
  return true;
}

Bool AreaPath::save(File &f) const {
  f.putVarUInt(1);
  f.putByte(groups_);
  return map_.save(f) && links_.saveRawFixed(f) && f.ok();
}

Bool AreaPath::valid() const {
  const Int res = resolution();
  if (res) {
    // row addresses cells by data and pitch, one byte each, so other image forms must be refused
    // before the loop reads them.
    if (map_.mode() != IMAGE_MODE_MEMORY || map_.bytePP() != 1 || map_.size().y != res || map_.size().z != 1 || !map_.data()) return false;
    for (Int y = 0; y < res; y++)
      for (Int x = 0; x < res; x++)
        if (row(y)[x] < Unlabelled && row(y)[x] >= groups_) return false;
  }
  for (const AreaPathLink &l : links_)
    if (l.low >= groups_ || l.high >= groups_) return false;
  return true;
}

Bool AreaPath::load(File &f) {
  changed_ = false;
  Bool ok = false;
  switch (f.getVarUInt()) {
    case 0: {
      Byte cells[AreaPathV0Side * AreaPathV0Side];
      if (!f.getRaw(cells, Int(sizeof(cells)))) break;
      map_.create(AreaPathV0Side, AreaPathV0Side, 1, IMAGE_I8, IMAGE_MODE_MEMORY, 1);
      for (Int y = 0; y < AreaPathV0Side; y++)
        for (Int x = 0; x < AreaPathV0Side; x++) row(y)[x] = cells[x + y * AreaPathV0Side];
      groups_ = f.getByte();
      ok = f.ok() && links_.loadRawFixed(f);
    } break;
    case 1:
      groups_ = f.getByte();
      ok = f.ok() && map_.load(f) && links_.loadRawFixed(f);
      break;
    default: break;
  }
  // Failures of both versions end here, including one that left the grid already replaced, so no
  // partial state remains.
  if (ok && f.ok() && valid()) return true;
  del();
  return false;
}
}  // namespace XN
