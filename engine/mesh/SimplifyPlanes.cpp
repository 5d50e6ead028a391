// SimplifyPlanes: planes four to a group, one lane per plane.
#include "mesh/SimplifyPlanes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "memory/Memt.h"

namespace XN {
namespace {
constexpr Int SimplifyPlaneChunkClass = 10;  // 1024 groups, 64 KB: the largest block cut by halves
constexpr Int SimplifyPlaneChunkGroups = 1 << SimplifyPlaneChunkClass;
// Chunks are made in slabs, each as large as all before it up to 64 chunks (4 MB): a large run
// takes its plane lists from a few blocks instead of thousands. The engine's allocator asks the
// system for 2 MB pages in blocks of 4 MB or more; such a slab starts on a 2 MB boundary, so it
// is two whole pages: one page fault and one translation entry per 2 MB of planes, which a
// large run reads in no particular order.
constexpr Int SimplifySlabChunks = 64;
constexpr Long SimplifySlabHugeBytes = Long(4) << 20, SimplifyHugePageBytes = Long(2) << 20;
// Whether distance a sorts before b: NaN after every number.
Bool SimplifyDistanceBefore(Flt a, Flt b) { return a < b || (a == a && b != b); }
// Half the width of the distances a plane Same as one at distance w can have around w, in
// double: wider than Same's 0.001 in float, whatever the rounding of its difference.
constexpr Dbl SimplifySameWindow = 0.0025;
// The log2 of the smallest power of two holding groups (>= 1).
Int SimplifyPlaneSizeClass(Int groups) { return groups > 1 ? 32 - __builtin_clz(UInt(groups - 1)) : 0; }

// Same of one plane against the four lanes of a group (a NaN lane never matches).
struct SimplifySameQuery {
  __m128 x, y, z, w;
  explicit SimplifySameQuery(const Vec4 &plane) : x(_mm_set1_ps(plane.x)), y(_mm_set1_ps(plane.y)), z(_mm_set1_ps(plane.z)), w(_mm_set1_ps(plane.w)) {}
  Int sameLanes(__m128 gx, __m128 gy, __m128 gz, __m128 gw) const {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), distance_eps = _mm_set1_ps(0.001f), dot_min = _mm_set1_ps(0.999f);
    __m128 apart = _mm_and_ps(_mm_sub_ps(gw, w), magnitude);
    __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(gx, x), _mm_mul_ps(gy, y)), _mm_mul_ps(gz, z));
    return _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(apart, distance_eps), _mm_cmpge_ps(dot, dot_min)));
  }
  Int sameLanes(const Flt *gx, const Flt *gy, const Flt *gz, const Flt *gw) const {
    return sameLanes(_mm_loadu_ps(gx), _mm_loadu_ps(gy), _mm_loadu_ps(gz), _mm_loadu_ps(gw));
  }
};
}  // namespace

Bool SimplifyPlanes::holds(const Vec4 &plane, Int from) const {
  const SimplifySameQuery q(plane);
  Int first = from >> 2, lanes = (0xF << (from & 3)) & 0xF;  // the first group's lanes from from on
  const Group *g = groups_ + first;
  for (Int n = groups() - first; n > 0; n--, g++, lanes = 0xF)
    if (q.sameLanes(g->x, g->y, g->z, g->w) & lanes) return true;
  return false;
}

void SimplifyPlanes::addDistinct(Int n, Vec4 (*plane)(CPtr context, Int i), CPtr context) {
  const __m128 nan = _mm_set1_ps(std::numeric_limits<Flt>::quiet_NaN());
  Int k = count_ & 3;
  __m128 x = nan, y = nan, z = nan, w = nan;  // the last group
  if (k) {
    const Group &g = groups_[count_ >> 2];
    x = _mm_loadu_ps(g.x), y = _mm_loadu_ps(g.y), z = _mm_loadu_ps(g.z), w = _mm_loadu_ps(g.w);
  }
  // The group holding plane count_ - 1 written whole.
  auto store_last = [&] {
    Group &g = groups_[(count_ - 1) >> 2];
    _mm_storeu_ps(g.x, x);
    _mm_storeu_ps(g.y, y);
    _mm_storeu_ps(g.z, z);
    _mm_storeu_ps(g.w, w);
  };
  for (Int i = 0; i < n; i++) {
    const Vec4 p = plane(context, i);
    const SimplifySameQuery q(p);
    if (q.sameLanes(x, y, z, w)) continue;  // lanes past the last plane are NaN: never Same
    Bool held = false;
    for (const Group *g = groups_, *end = groups_ + (count_ >> 2); g < end && !held; g++) held = q.sameLanes(g->x, g->y, g->z, g->w);
    if (held) continue;
    if (k == 0 && (count_ >> 2) == capacity_) reserveGroups(capacity_ < 2 ? 2 : 2 * capacity_);  // as newGroup grows
    alignas(16) static constexpr Int LaneK[4][4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};
    const __m128 lane = _mm_load_ps(reinterpret_cast<const Flt *>(LaneK[k]));
    x = _mm_or_ps(_mm_and_ps(lane, _mm_set1_ps(p.x)), _mm_andnot_ps(lane, x));
    y = _mm_or_ps(_mm_and_ps(lane, _mm_set1_ps(p.y)), _mm_andnot_ps(lane, y));
    z = _mm_or_ps(_mm_and_ps(lane, _mm_set1_ps(p.z)), _mm_andnot_ps(lane, z));
    w = _mm_or_ps(_mm_and_ps(lane, _mm_set1_ps(p.w)), _mm_andnot_ps(lane, w));
    count_++;
    if (++k == 4) {
      store_last();
      x = y = z = w = nan;
      k = 0;
    }
  }
  if (k) store_last();
}

Flt SimplifyPlanes::largestDistance(const Vec &p, Flt at_least) const {
  const __m128 px = _mm_set1_ps(p.x), py = _mm_set1_ps(p.y), pz = _mm_set1_ps(p.z);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  __m128 lanes = _mm_set1_ps(at_least);
  const Group *g = groups_;
  for (Int n = groups(); n > 0; n--, g++) {
    __m128 d = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(g->x), px), _mm_mul_ps(_mm_loadu_ps(g->y), py)), _mm_mul_ps(_mm_loadu_ps(g->z), pz)),
                          _mm_loadu_ps(g->w));
    lanes = _mm_max_ps(_mm_and_ps(d, magnitude), lanes);  // the lane kept when d is NaN
  }
  // The lanes (never NaN, none below +0) folded into one.
  lanes = _mm_max_ps(lanes, _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(2, 3, 0, 1)));
  lanes = _mm_max_ps(lanes, _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(1, 0, 3, 2)));
  return _mm_cvtss_f32(lanes);
}

SimplifyPlanes::Store::~Store() {
  for (Chunk &slab : slabs_) ::operator delete[](slab.groups, SlabAlign(slab.size));
  for (Chunk &chunk : large_) delete[] chunk.groups;
}

std::align_val_t SimplifyPlanes::Store::SlabAlign(Int groups) {
  return std::align_val_t(Long(groups) * Long(sizeof(Group)) >= SimplifySlabHugeBytes ? SimplifyHugePageBytes : alignof(Group));
}

// A slab of as many chunks as the store holds already (up to SimplifySlabChunks), each chunk
// listed in turn, the slab after the others in address order.
void SimplifyPlanes::Store::addSlab() {
  const Int held = chunks_.elms(), count = held < 1 ? 1 : held < SimplifySlabChunks ? held : SimplifySlabChunks;
  const Int size = count * SimplifyPlaneChunkGroups;
  Group *slab = static_cast<Group *>(::operator new[](size_t(size) * sizeof(Group), SlabAlign(size)));
  slabs_.add({slab, size});
  free_head_.setNum((held + count) * SimplifyPlaneChunkGroups);
  Int c = cuts_.elms();
  while (c > 0 && cuts_[c - 1].groups > slab) c--;
  for (Int i = 0; i < count; i++) {
    chunks_.add({slab + Long(i) * SimplifyPlaneChunkGroups, SimplifyPlaneChunkGroups});
    cuts_.NewAt(c + i) = {chunks_.last().groups, held + i};
  }
}

void SimplifyPlanes::Store::push(Group *block, Int size_class, Long head) {
  FreeList &list = free_[size_class];
  list.blocks.add({block, head});
  list.live++;
  if (list.blocks.elms() > 2 * list.live + 64) compact(size_class);
}

SimplifyPlanes::Store::FreeBlock SimplifyPlanes::Store::pop(Int size_class) {
  FreeList &list = free_[size_class];
  Byte *heads = free_head_.data();
  for (;;) {
    const FreeBlock e = list.blocks.pop();
    if (e.head < 0 || heads[e.head] == size_class + 1) {
      if (e.head >= 0) heads[e.head] = 0;
      list.live--;
      return e;
    }
  }
}

// The entries that still name a free block of the size, each block once (its latest entry, the
// one taken first), in their order.
void SimplifyPlanes::Store::compact(Int size_class) {
  Memc<FreeBlock> &blocks = free_[size_class].blocks;
  Byte *heads = free_head_.data();
  const Byte mark = Byte(size_class + 1), seen = Byte(0x80 | mark);
  Int kept = blocks.elms();
  for (Int i = blocks.elms() - 1; i >= 0; i--) {
    const FreeBlock e = blocks[i];
    if (e.head >= 0) {
      if (heads[e.head] != mark) continue;
      heads[e.head] = seen;
    }
    blocks[--kept] = e;
  }
  const Int count = blocks.elms() - kept;
  for (Int i = 0; i < count; i++) {
    blocks[i] = blocks[kept + i];
    if (blocks[i].head >= 0) heads[blocks[i].head] = mark;
  }
  blocks.setNum(count);
}

void SimplifyPlanes::Store::clear() {
  for (FreeList &list : free_) {
    list.blocks.clear();
    list.live = 0;
  }
  for (const Chunk &chunk : large_) push(chunk.groups, SimplifyPlaneSizeClass(chunk.size), -1);
  used_ = cut_at_ = 0;
}

Long SimplifyPlanes::Store::memUsage() const {
  Long bytes = chunks_.memUsage() + slabs_.memUsage() + large_.memUsage() + cuts_.memUsage() + free_head_.memUsage();
  for (const FreeList &list : free_) bytes += list.blocks.memUsage();
  for (const Chunk &slab : slabs_) bytes += Long(slab.size) * Long(sizeof(Group));
  for (const Chunk &chunk : large_) bytes += Long(chunk.size) * Long(sizeof(Group));
  return bytes;
}

Byte *SimplifyPlanes::Store::headsOf(const Group *block, Long &at) const {
  Int lo = 0, hi = cuts_.elms() - 1;  // the last chunk starting at or below the block
  while (lo < hi) {
    Int mid = (lo + hi + 1) >> 1;
    if (cuts_[mid].groups <= block)
      lo = mid;
    else
      hi = mid - 1;
  }
  at = block - cuts_[lo].groups;
  return free_head_.data() + Long(cuts_[lo].chunk) * SimplifyPlaneChunkGroups;
}

// The groups of the chunk cut last from cut_at_ to end left free, as the largest blocks their
// places allow.
void SimplifyPlanes::Store::freeUpTo(Int end) {
  Group *chunk = chunks_[used_ - 1].groups;
  Byte *heads = free_head_.data() + Long(used_ - 1) * SimplifyPlaneChunkGroups;
  while (cut_at_ < end) {
    const Int left = end - cut_at_, aligned = cut_at_ & -cut_at_;  // cut_at_ > 0 here: a multiple of aligned
    Int size_class = SimplifyPlaneSizeClass(aligned < left ? aligned : left);
    if ((1 << size_class) > left) size_class--;
    free(heads, chunk + cut_at_, cut_at_, size_class);
    cut_at_ += 1 << size_class;
  }
}

// At the next multiple of its size in the chunk cut last (the groups skipped left free), or at
// the start of the next chunk (kept from before the last clear, or new).
SimplifyPlanes::Group *SimplifyPlanes::Store::cut(Int size_class) {
  const Int size = 1 << size_class;
  Int at = (cut_at_ + size - 1) & -size;
  if (!used_ || at + size > SimplifyPlaneChunkGroups) {
    if (used_) freeUpTo(SimplifyPlaneChunkGroups);
    if (used_ == chunks_.elms()) addSlab();
    std::memset(free_head_.data() + Long(used_) * SimplifyPlaneChunkGroups, 0, SimplifyPlaneChunkGroups);
    used_++;
    cut_at_ = at = 0;
  }
  freeUpTo(at);
  cut_at_ = at + size;
  return chunks_[used_ - 1].groups + at;
}

SimplifyPlanes::Group *SimplifyPlanes::Store::take(Int &groups) {
  Int size_class = SimplifyPlaneSizeClass(groups);
  groups = 1 << size_class;
  if (size_class > SimplifyPlaneChunkClass) {  // a chunk of its own
    Group *block;
    if (free_[size_class].live) {
      block = pop(size_class).block;
    } else {
      block = new Group[size_t(groups)];
      large_.add({block, groups});
    }
    return block;
  }
  Int from = size_class;
  while (from <= SimplifyPlaneChunkClass && !free_[from].live) from++;
  if (from > SimplifyPlaneChunkClass) return cut(size_class);
  const FreeBlock taken = pop(from);
  Group *block = taken.block;
  const Long at = taken.head & (SimplifyPlaneChunkGroups - 1);
  Byte *heads = free_head_.data() + (taken.head - at);
  while (from > size_class) {  // the upper halves stay free
    from--;
    free(heads, block + (Long(1) << from), at + (Long(1) << from), from);
  }
  return block;
}

void SimplifyPlanes::Store::prefetchGive(const Group *block, Int groups) const {
  const Int size_class = SimplifyPlaneSizeClass(groups);
  if (size_class >= SimplifyPlaneChunkClass) return;  // joined with nothing
  Long at;
  const Byte *heads = headsOf(block, at);
  const Long other = at ^ (Long(1) << size_class);
  _mm_prefetch(reinterpret_cast<const char *>(heads + other), _MM_HINT_T0);
}

void SimplifyPlanes::Store::give(Group *block, Int groups) {
  if (!block) return;
  Int size_class = SimplifyPlaneSizeClass(groups);
  if (size_class > SimplifyPlaneChunkClass) {
    push(block, size_class, -1);
    return;
  }
  Long at;
  Byte *heads = headsOf(block, at);
  Group *chunk = block - at;
  for (; size_class < SimplifyPlaneChunkClass; size_class++) {  // joined with its other half while that is free
    const Long other = at ^ (Long(1) << size_class);
    if (heads[other] != size_class + 1) break;
    heads[other] = 0;  // its entry in the free list is passed over from now on
    free_[size_class].live--;
    at &= ~(Long(1) << size_class);
  }
  free(heads, chunk + at, at, size_class);
}

void SimplifyPlanes::del() {
  if (store_)
    store_->give(groups_, capacity_);
  else
    delete[] groups_;
  groups_ = nullptr;
  count_ = capacity_ = 0;
}

void SimplifyPlanes::reserveGroups(Int groups) {
  if (groups <= capacity_) return;
  Group *block = store_ ? store_->take(groups) : new Group[size_t(groups)];
  CopyN(block, groups_, this->groups());
  if (store_)
    store_->give(groups_, capacity_);
  else
    delete[] groups_;
  groups_ = block;
  capacity_ = groups;
}

void SimplifyPlanes::sortByDistance() {
  Memt<Vec4, 4096> planes;  // on the stack up to 256 planes
  planes.setNum(count_);
  for (Int i = 0; i < count_; i++) planes[i] = (*this)[i];
  std::sort(planes.begin(), planes.end(), [](const Vec4 &a, const Vec4 &b) { return SimplifyDistanceBefore(a.w, b.w); });
  for (Int i = 0; i < count_; i++) set(i, planes[i]);
}

void SimplifyPlanes::takeDistinct(const SimplifyPlanes &taken) {
  const Int held = count_;
  if (held <= ShortList) {  // taken no longer: each plane tested against all four at a time
    addDistinct(taken.count_, [&taken](Int i) { return taken[i]; });
    if (count_ > ShortList) sortByDistance();
    return;
  }
  // The planes of taken that join. A held plane Same as one of taken lies within the window
  // around its distance, found by binary search (from where the last one started when taken,
  // long too, is sorted).
  Memt<Int, 4096> joining;
  const Bool sorted = taken.count_ > ShortList;
  for (Int j = 0, low_held = 0; j < taken.count_; j++) {
    const Vec4 q = taken[j];
    Bool same = false;
    if (q.w == q.w) {
      const Dbl low = Dbl(q.w) - SimplifySameWindow, high = Dbl(q.w) + SimplifySameWindow;
      if (!sorted) low_held = 0;
      // The first held plane from low_held on at or above low (a NaN is not below: those come last).
      for (Int count = held - low_held; count > 0;) {
        const Int half = count >> 1;
        if (Dbl(distance(low_held + half)) < low) {
          low_held += half + 1;
          count -= half + 1;
        } else {
          count = half;
        }
      }
      for (Int i = low_held; i < held && Dbl(distance(i)) <= high && !same; i++) same = Same((*this)[i], q);
    }
    if (same) continue;
    // Kept in the order of distance: a short taken list's planes are placed by insertion.
    Int at = joining.elms();
    joining.New();
    for (; !sorted && at > 0 && SimplifyDistanceBefore(q.w, taken.distance(joining[at - 1])); at--) joining[at] = joining[at - 1];
    joining[at] = j;
  }
  const Int joined = joining.elms();
  if (!joined) return;
  const Int groups_needed = (held + joined + 3) >> 2;
  if (groups_needed > capacity_) reserveGroups(groups_needed > 2 * capacity_ ? groups_needed : 2 * capacity_);  // as add grows
  // Merged from the end, the held planes above each joining one moving up.
  Int i = held - 1, out = held + joined - 1;
  for (Int j = joined - 1; j >= 0; out--) {
    const Vec4 q = taken[joining[j]];
    if (i >= 0 && SimplifyDistanceBefore(q.w, distance(i))) {
      set(out, (*this)[i--]);
    } else {
      set(out, q);
      j--;
    }
  }
  count_ = held + joined;
  const Vec4 nan(std::numeric_limits<Flt>::quiet_NaN(), std::numeric_limits<Flt>::quiet_NaN(), std::numeric_limits<Flt>::quiet_NaN(),
                 std::numeric_limits<Flt>::quiet_NaN());
  for (Int k = count_; k & 3; k++) set(k, nan);  // the lanes past the last plane
}

SimplifyPlanes::Group &SimplifyPlanes::newGroup() {
  Int used = groups();
  if (used == capacity_) reserveGroups(used < 2 ? 2 : 2 * used);
  Group &g = groups_[used];
  const __m128 nan = _mm_set1_ps(std::numeric_limits<Flt>::quiet_NaN());
  _mm_storeu_ps(g.x, nan);
  _mm_storeu_ps(g.y, nan);
  _mm_storeu_ps(g.z, nan);
  _mm_storeu_ps(g.w, nan);
  return g;
}
}  // namespace XN
