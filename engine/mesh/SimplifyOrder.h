#pragma once
// The processing order of mesh simplification (mesh/MeshSimplify.h): a list of triangle slots
// that is read by position, searched by position, and changed by removing an entry or moving one
// to another position, where a plain array would shift long runs. Held as blocks of positions
// with a Fenwick tree over the block sizes, so each operation costs about the logarithm of the
// count plus one block's length; blocks grown far past their size are cut evenly again. Owns its
// lists; one thread.
#include "memory/Memc.h"

namespace XN {
class SimplifyOrder {
 public:
  // The order becomes slots (each below slot_count, each once).
  void set(const Memc<Int> &slots, Int slot_count);
  Int elms() const { return count_; }
  Int operator[](Int position) const;  // the slot at a position below elms
  Int position(Int slot) const;        // of a slot in the order, -1 once removed
  void remove(Int position);           // the rest keep their order
  void move(Int from, Int to);         // the slot at from ends at to; the others keep their order

 private:
  void rebuild();
  void add(Int block, Int delta);
  Int before(Int block) const;  // entries in the blocks before block
  Int find(Int &position) const;  // the block holding a position; position becomes its index there
  void insert(Int position, Int slot);

  Memc<Memc<Int>> blocks_;
  Memc<Int> tree_;    // Fenwick tree of the block sizes
  Memc<Int> block_;   // per slot its block, -1 once removed
  Int count_ = 0;
};
}  // namespace XN
