#pragma once
// The processing order of mesh simplification (mesh/MeshSimplify.h): a list of triangle slots,
// each with its sort key (the triangle's cheapest cost), that is read by position, searched by
// position, and changed by removing an entry or moving one to another position, where a plain
// array would shift long runs. Held as blocks of positions with a Fenwick tree over the block
// sizes, so each operation costs about the logarithm of the count plus one block's length;
// blocks grown far past their size are cut evenly again. The block last reached is remembered,
// so the probes of a binary search that settle in one block walk no tree. Keys live beside the
// slots: a search over the order reads no triangle. Owns its lists; one thread.
#include "memory/Memc.h"

namespace XN {
class SimplifyOrder {
 public:
  // The order becomes slots (each below slot_count, each once) with their keys (as many).
  void set(const Memc<Int> &slots, const Memc<Dbl> &keys, Int slot_count);
  Int elms() const { return count_; }
  Long memUsage() const;  // bytes held by its lists, which keep their capacity for the next set
  Int operator[](Int position) const {  // the slot at a position below elms
    Int block = find(position);
    return blocks_.data()[block].slots.data()[position];
  }
  Dbl key(Int position) const {  // the key at a position below elms
    Int block = find(position);
    return blocks_.data()[block].keys.data()[position];
  }
  void setKey(Int position, Dbl key);
  Int position(Int slot) const;        // of a slot in the order, -1 once removed
  void remove(Int position);           // the rest keep their order
  void move(Int from, Int to);         // the entry at from ends at to; the others keep their order

 private:
  struct Block {
    Memc<Int> slots;
    Memc<Dbl> keys;
  };

  void rebuild();  // every entry gathered in order into all_slots_ and all_keys_, then spread
  void spread();   // all_slots_ and all_keys_ (count_ entries) cut into blocks evenly
  void add(Int block, Int delta);
  Int before(Int block) const;  // entries in the blocks before block
  // The block holding a position; position becomes its index there.
  Int find(Int &position) const {
    if (near_block_ >= 0 && position >= near_start_ && position - near_start_ < blocks_.data()[near_block_].slots.elms()) {
      position -= near_start_;
      return near_block_;
    }
    return findFar(position);
  }
  Int findFar(Int &position) const;  // by the Fenwick tree
  void insert(Int position, Int slot, Dbl key);
  void cut(Int block, Int index);  // without forget
  void forget() const { near_block_ = -1; }

  // The lists are indexed through data(): their own operator multiplies by an element size read
  // at run time, a step in each chain of dependent loads here.
  Memc<Block> blocks_;
  Memc<Int> all_slots_;  // every entry in order while the blocks are rebuilt (kept for the next)
  Memc<Dbl> all_keys_;
  Memc<Int> tree_;   // Fenwick tree of the block sizes
  Memc<Int> block_;  // per slot its block, -1 once removed
  Int count_ = 0;
  Int cut_at_ = 0;        // the most entries a block holds before the order is cut again
  mutable Int near_block_ = -1, near_start_ = 0;  // the block last reached and its first position
};
}  // namespace XN
