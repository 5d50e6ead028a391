// SimplifyPlanes: planes four to a group, one lane per plane.
#include "mesh/SimplifyPlanes.h"

#include <limits>

namespace XN {
namespace {
constexpr Int SimplifyPlaneChunkGroups = 1024;  // 64 KB: below the C allocator's mapping threshold, so kept between runs
// The log2 of the smallest power of two holding groups (>= 1).
Int SimplifyPlaneSizeClass(Int groups) { return groups > 1 ? 32 - __builtin_clz(UInt(groups - 1)) : 0; }
}

SimplifyPlanes::Store::~Store() {
  for (Chunk &chunk : chunks_) Free(chunk.groups);
}

void SimplifyPlanes::Store::clear() {
  used_ = 0;
  next_ = nullptr;
  left_ = 0;
  for (Group *&given : given_) given = nullptr;
}

Long SimplifyPlanes::Store::memUsage() const {
  Long bytes = chunks_.memUsage();
  for (const Chunk &chunk : chunks_) bytes += Long(chunk.size) * Long(sizeof(Group));
  return bytes;
}

SimplifyPlanes::Group *SimplifyPlanes::Store::take(Int &groups) {
  Int size_class = SimplifyPlaneSizeClass(groups);
  groups = 1 << size_class;
  Group *&given = given_[size_class];
  if (given) {
    Group *block = given;
    Copy(&given, block, Int(sizeof(Group *)));
    return block;
  }
  if (groups > left_) {  // the next chunk kept from before the last clear, or a new one in its place
    if (used_ == chunks_.elms() || chunks_[used_].size < groups) {
      Int size = groups > SimplifyPlaneChunkGroups ? groups : SimplifyPlaneChunkGroups;
      chunks_.NewAt(used_) = {Alloc<Group>(size), size};
    }
    const Chunk &chunk = chunks_[used_++];
    next_ = chunk.groups;
    left_ = chunk.size;
  }
  Group *block = next_;
  next_ += groups;
  left_ -= groups;
  return block;
}

void SimplifyPlanes::Store::give(Group *block, Int groups) {
  if (!block) return;
  Group *&given = given_[SimplifyPlaneSizeClass(groups)];
  Copy(block, &given, Int(sizeof(Group *)));
  given = block;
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
