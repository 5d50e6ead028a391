// SimplifyPlanes: planes four to a group, one lane per plane.
#include "mesh/SimplifyPlanes.h"

#include <cstring>
#include <limits>

namespace XN {
namespace {
constexpr Int SimplifyPlaneChunkClass = 10;  // 1024 groups, 64 KB: the largest block cut by halves
constexpr Int SimplifyPlaneChunkGroups = 1 << SimplifyPlaneChunkClass;
// The log2 of the smallest power of two holding groups (>= 1).
Int SimplifyPlaneSizeClass(Int groups) { return groups > 1 ? 32 - __builtin_clz(UInt(groups - 1)) : 0; }
// A free block's links, kept in its first group.
struct SimplifyFreeLinks {
  void *next, *prev;
};
SimplifyFreeLinks SimplifyLinksOf(const void *block) {
  SimplifyFreeLinks links;
  std::memcpy(&links, block, sizeof(links));
  return links;
}
void SimplifySetLinks(void *block, const SimplifyFreeLinks &links) { std::memcpy(block, &links, sizeof(links)); }
}  // namespace

SimplifyPlanes::Store::~Store() {
  for (Chunk &chunk : chunks_) Free(chunk.groups);
  for (Chunk &chunk : large_) Free(chunk.groups);
}

void SimplifyPlanes::Store::push(Group *block, Int size_class) {
  Group *&first = free_[size_class];
  SimplifySetLinks(block, {first, nullptr});
  if (first) {
    SimplifyFreeLinks links = SimplifyLinksOf(first);
    links.prev = block;
    SimplifySetLinks(first, links);
  }
  first = block;
}

void SimplifyPlanes::Store::unlink(Group *block, Int size_class) {
  const SimplifyFreeLinks links = SimplifyLinksOf(block);
  if (links.prev) {
    SimplifyFreeLinks before = SimplifyLinksOf(links.prev);
    before.next = links.next;
    SimplifySetLinks(links.prev, before);
  } else {
    free_[size_class] = static_cast<Group *>(links.next);
  }
  if (links.next) {
    SimplifyFreeLinks after = SimplifyLinksOf(links.next);
    after.prev = links.prev;
    SimplifySetLinks(links.next, after);
  }
}

void SimplifyPlanes::Store::clear() {
  for (Group *&list : free_) list = nullptr;
  for (const Chunk &chunk : large_) push(chunk.groups, SimplifyPlaneSizeClass(chunk.size));
  used_ = cut_at_ = 0;
}

Long SimplifyPlanes::Store::memUsage() const {
  Long bytes = chunks_.memUsage() + large_.memUsage() + cuts_.memUsage() + free_head_.memUsage();
  for (const Chunk &chunk : chunks_) bytes += Long(chunk.size) * Long(sizeof(Group));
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
    if (used_ == chunks_.elms()) {
      Group *groups = Alloc<Group>(SimplifyPlaneChunkGroups);
      chunks_.add({groups, SimplifyPlaneChunkGroups});
      free_head_.setNum(chunks_.elms() * SimplifyPlaneChunkGroups);
      Int c = cuts_.elms();
      while (c > 0 && cuts_[c - 1].groups > groups) c--;
      cuts_.NewAt(c) = {groups, chunks_.elms() - 1};
    }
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
    Group *block = free_[size_class];
    if (block) {
      unlink(block, size_class);
    } else {
      block = Alloc<Group>(groups);
      large_.add({block, groups});
    }
    return block;
  }
  Int from = size_class;
  while (from <= SimplifyPlaneChunkClass && !free_[from]) from++;
  if (from > SimplifyPlaneChunkClass) return cut(size_class);
  Group *block = free_[from];
  unlink(block, from);
  Long at;
  Byte *heads = headsOf(block, at);
  heads[at] = 0;
  while (from > size_class) {  // the upper halves stay free
    from--;
    free(heads, block + (Long(1) << from), at + (Long(1) << from), from);
  }
  return block;
}

void SimplifyPlanes::Store::give(Group *block, Int groups) {
  if (!block) return;
  Int size_class = SimplifyPlaneSizeClass(groups);
  if (size_class > SimplifyPlaneChunkClass) {
    push(block, size_class);
    return;
  }
  Long at;
  Byte *heads = headsOf(block, at);
  Group *chunk = block - at;
  for (; size_class < SimplifyPlaneChunkClass; size_class++) {  // joined with its other half while that is free
    const Long other = at ^ (Long(1) << size_class);
    if (heads[other] != size_class + 1) break;
    heads[other] = 0;
    unlink(chunk + other, size_class);
    at &= ~(Long(1) << size_class);
  }
  free(heads, chunk + at, at, size_class);
}

void SimplifyPlanes::del() {
  if (store_)
    store_->give(groups_, capacity_);
  else
    Free(groups_);
  groups_ = nullptr;
  count_ = capacity_ = 0;
}

void SimplifyPlanes::reserveGroups(Int groups) {
  if (groups <= capacity_) return;
  Group *block = store_ ? store_->take(groups) : Alloc<Group>(groups);
  CopyN(block, groups_, this->groups());
  if (store_)
    store_->give(groups_, capacity_);
  else
    Free(groups_);
  groups_ = block;
  capacity_ = groups;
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
