#pragma once
// SimplifyPlanes: the list of distinct planes (normal, d) a vertex of mesh simplification holds
// in the plane-maximum error mode (mesh/MeshSimplify.h), stored four planes to a group, each
// component in its own lane, so the largest distance of a point runs four planes at a time with
// no reordering. Lanes past the last plane hold NaN, which the distance passes over as it does
// a NaN plane. Long lists are kept sorted by distance (d), so that merging two lists compares
// each plane only with those of nearby distance. A list owns its groups, or takes them from a
// Store shared by many lists (one block per growth, all freed with the store: no allocation
// per list). The lane arithmetic lives in SimplifyPlanes.cpp. Moved as raw bytes, not copied;
// one thread.
#include <cmath>
#include <new>

#include "math/Vec4.h"
#include "memory/Memc.h"

namespace XN {
class SimplifyPlanes {
  struct alignas(64) Group {  // one cache line: groups are made by new, which aligns them
    Flt x[4], y[4], z[4], w[4];
  };

 public:
  // Blocks of groups for many lists, from chunks (made in slabs) that never move; freed all
  // together. Blocks hold a power of two of groups. Up to a chunk's size (1024 groups) they are
  // cut from chunks in turn, each at a multiple of its size, and work as a buddy system: a block
  // given back joins its other half when that is free too, and a list asking for a size takes a
  // free block of it, or cuts a larger free one by halves, before cutting anew. So the blocks of
  // lists grown out of or merged away serve the larger lists that follow: the memory stays in use
  // instead of new pages being touched. A larger block is a chunk of its own, taken again by the
  // next list asking for its size. clear makes every block free again while the chunks stay, to
  // be cut anew for the next lists.
  class Store {
   public:
    Store() = default;
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;
    ~Store();
    Group *take(Int &groups);  // groups becomes the block's size
    void give(Group *block, Int groups);
    // Starts loading what give of the block reads first (its other half's free mark), which on
    // a large store lies far apart.
    void prefetchGive(const Group *block, Int groups) const;
    void clear();  // no list may use a block of the store after it
    Long memUsage() const;  // bytes of the chunks

   private:
    struct Chunk {
      Group *groups;
      Int size;  // in groups
    };
    struct Cut {  // a chunk of chunks_, by address
      Group *groups;
      Int chunk;
    };
    // A free block onto its size's list; head: the index of its free mark in free_head_ (-1: a
    // block larger than a chunk, which has none).
    void push(Group *block, Int size_class, Long head);
    struct FreeBlock {
      Group *block;
      Long head;  // as push's
    };
    FreeBlock pop(Int size_class);  // the last free block listed (one is), its mark cleared
    void compact(Int size_class);  // the list's entries for blocks no longer free dropped
    Group *cut(Int size_class);  // a block cut anew
    void freeUpTo(Int end);      // the chunk cut last left free from cut_at_ up to end
    // The free heads of the chunk holding block (from chunks_), and the block's place there.
    Byte *headsOf(const Group *block, Long &at) const;
    // Marks a free block (at its place in its chunk's heads) and lists it.
    void free(Byte *heads, Group *block, Long at, Int size_class) {
      heads[at] = Byte(size_class + 1);
      push(block, size_class, heads + at - free_head_.data());
    }
    static std::align_val_t SlabAlign(Int groups);  // of a slab of groups
    void addSlab();        // chunks made anew
    Memc<Chunk> slabs_;   // the blocks chunks_ are cut from
    Memc<Chunk> chunks_;  // of 1024 groups
    Memc<Chunk> large_;   // the blocks larger than a chunk
    Memc<Cut> cuts_;      // sorted by address
    // Per chunk and group, size class + 1 of the free block starting there (0: none).
    Memc<Byte> free_head_;
    Int used_ = 0;    // chunks cut from since the store was made or cleared, the first ones
    Int cut_at_ = 0;  // groups of the last of them cut
    // Per size class (log2) the free blocks, as a stack of entries: a block leaves the list when
    // taken from its top, or by its free mark alone when it joins its other half (the entry then
    // names a block no longer free, passed over when met, and dropped by compact once such
    // entries outnumber the free blocks). So neither a free block nor its neighbours in the list
    // are read or written: on a large store they lie far apart.
    struct FreeList {
      Memc<FreeBlock> blocks;
      Int live = 0;  // the free blocks listed
    };
    FreeList free_[32];
  };

  SimplifyPlanes() = default;
  SimplifyPlanes(const SimplifyPlanes &) = delete;
  SimplifyPlanes &operator=(const SimplifyPlanes &) = delete;
  ~SimplifyPlanes() { del(); }

  Int elms() const { return count_; }
  Vec4 operator[](Int i) const {
    const Group &g = groups_[i >> 2];
    Int k = i & 3;
    return Vec4(g.x[k], g.y[k], g.z[k], g.w[k]);
  }
  void add(const Vec4 &plane) {
    Int k = count_ & 3;
    Group &g = k ? groups_[count_ >> 2] : newGroup();
    g.x[k] = plane.x;
    g.y[k] = plane.y;
    g.z[k] = plane.z;
    g.w[k] = plane.w;
    count_++;
  }
  // Whether the list holds, from index from on, a plane Same as plane. Same in four lanes, each
  // with the operations of the plain test (a NaN fails it).
  Bool holds(const Vec4 &plane, Int from = 0) const;
  // Each of the n planes plane(i) in turn added unless the list holds one Same as it: holds then
  // add for each, with the last group kept in registers while it fills (written whole, so the
  // next tests read no lane just written alone).
  void addDistinct(Int n, Vec4 (*plane)(CPtr context, Int i), CPtr context);
  template <typename Plane> void addDistinct(Int n, const Plane &plane) {
    addDistinct(n, [](CPtr context, Int i) { return (*static_cast<const Plane *>(context))(i); }, &plane);
  }
  // A list longer than this is kept sorted by distance (w, NaN after the others) by
  // takeDistinct; a shorter one in any order. Which planes a list holds, not their order,
  // decides every distance and merge result.
  static constexpr Int ShortList = 32;
  void sortByDistance();
  // For this list and taken, neither holding two planes Same as each other (as addDistinct
  // leaves a list), taken no longer than this one, each sorted when longer than ShortList:
  // every plane of taken that no plane of this list is Same as joins it. These are the planes
  // addDistinct of taken's planes would add, in any order: no plane of taken is Same as
  // another. A long list compares each plane of taken only with its planes within a window of
  // distances around it, and stays sorted.
  void takeDistinct(const SimplifyPlanes &taken);
  // Planes counted as one: distances within 0.001, normals' dot at least 0.999.
  static Bool Same(const Vec4 &p, const Vec4 &q) { return std::fabs(p.w - q.w) <= 0.001f && p.x * q.x + p.y * q.y + p.z * q.z >= 0.999f; }
  void reserve(Int count) { reserveGroups((count + 3) >> 2); }
  // As reserve, the groups (now and at every later growth) taken from store, which must
  // outlive the list's use; a list already holding groups of its own keeps to its own.
  void reserve(Int count, Store &store) {
    if (!groups_) store_ = &store;
    reserveGroups((count + 3) >> 2);
  }
  void del();  // empty, its own groups freed (a store's stay with the store)
  // Starts loading the list's first groups (up to most of them), for a read that follows after
  // other work. Inline in the caller (out of line, the compiler drops calls of only prefetches).
  [[gnu::always_inline]] void prefetch(Int most) const {
    for (Int g = groups() < most ? groups() : most; g > 0; g--) __builtin_prefetch(groups_ + g - 1);
  }
  // Starts loading what del reads in the store, for a del that follows after other work.
  void prefetchDel() const {
    if (store_ && groups_) store_->prefetchGive(groups_, capacity_);
  }
  // Empty without giving a store's groups back, for a list whose store is cleared next (which
  // frees every block at once); a list holding groups of its own frees them as del does.
  void forget() {
    if (!store_) return del();
    groups_ = nullptr;
    count_ = capacity_ = 0;
  }
  // The largest of at_least (a number, +0 or above) and |n . p + d| over the planes; a NaN
  // distance is passed over. Four planes at a time in vector lanes, each lane with the same
  // operations as one plane alone, ((x px + y py) + z pz) + w; the largest of exact values is
  // the same in any order, so chaining lists through at_least gives the largest over all of them.
  Flt largestDistance(const Vec &p, Flt at_least) const;

 private:
  Int groups() const { return (count_ + 3) >> 2; }
  Group &newGroup();  // a new last group, every lane NaN
  void set(Int i, const Vec4 &plane) {
    Group &g = groups_[i >> 2];
    Int k = i & 3;
    g.x[k] = plane.x;
    g.y[k] = plane.y;
    g.z[k] = plane.z;
    g.w[k] = plane.w;
  }
  Flt distance(Int i) const { return groups_[i >> 2].w[i & 3]; }
  void reserveGroups(Int groups);

  Group *groups_ = nullptr;
  Store *store_ = nullptr;  // where the groups come from; null: owned
  Int count_ = 0, capacity_ = 0;  // planes, and groups held
};
}  // namespace XN
