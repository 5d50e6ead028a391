#pragma once
// The processing order of mesh simplification (mesh/SimplifyOrder.h) while its keys run from
// largest to smallest, held without positions. An entry whose key changes is re-placed after the
// larger keys, before the smaller ones and, among equal keys, after those that stood before it,
// which are all of them when its key rose, none when it fell, and the same ones when it stayed.
// So the order is at every step the entries sorted by key, largest first, equal keys by a stamp:
// an entry's place in the first order, a new smallest stamp when its key falls, a new largest
// when it rises. The collapse loop reads only the last entry (the smallest key,
// the largest stamp among its equals) while that key is at most a limit: those entries are kept
// in a binary heap, the others in a plain list until a change brings them under the limit.
// settle writes the order as it stands into a SimplifyOrder. Owns its lists, which keep their
// capacity for the next set; one thread.
#include "memory/Memc.h"
#include "mesh/SimplifyOrder.h"

namespace XN {
class SimplifyQueue {
 public:
  // The order becomes slots (each below slot_count, each once) with their keys (as many, from
  // largest to smallest, none NaN); entries keyed above limit (not NaN) wait apart.
  void set(const Memc<Int> &slots, const Memc<Dbl> &keys, Int slot_count, Dbl limit);
  Int elms() const { return heap_count_ + waiting_count_; }
  Int last() const { return heap_count_ ? heap_.data()[0].slot : -1; }  // -1: none at or below the limit
  void remove(Int slot);          // a slot in the order; the rest keep their order
  void place(Int slot, Dbl key);  // a slot in the order takes key (not NaN) and is re-placed
  // order becomes the entries in their order, with their keys (slot_count as given to set); the
  // queue is left empty.
  void settle(SimplifyOrder &order);
  void clear();           // empty, the lists keeping their capacity
  Long memUsage() const;  // bytes held by its lists

 private:
  struct Entry {
    Dbl key;
    Long stamp;
    Int slot;
  };
  // Whether a comes after b in the order (nearer its end: taken first); without a branch, as
  // the heap's comparisons go either way.
  static Bool Later(const Entry &a, const Entry &b) { return (a.key < b.key) | ((a.key == b.key) & (a.stamp > b.stamp)); }
  void up(Int hole, const Entry &e);    // e into the heap at hole or above
  void down(Int hole, const Entry &e);  // e into the heap at hole or below
  void take(Int index);                 // the heap's entry at index leaves it
  void wait(const Entry &e);            // e into the waiting list

  // Each list sized for every entry at set (the heap one more, read past its last entry); its
  // first heap_count_ / waiting_count_ are held.
  Memc<Entry> heap_;     // the entries at or below the limit, the last entry of the order first
  Memc<Entry> waiting_;  // the others, in no order
  Int heap_count_ = 0, waiting_count_ = 0;
  Memc<Int> where_;      // per slot: its heap index, -2 - its waiting index, -1 when not held
  // settle's working lists (kept for the next): the entries, their places to sort (twice, for
  // the passes of a radix sort) and the order's lists.
  struct Place {
    ULong key;    // from the largest key up (-0 as +0)
    ULong stamp;  // from the smallest stamp up
    Int entry;    // in all_
  };
  Memc<Entry> all_;
  Memc<Place> places_, places_spare_;
  Memc<Int> all_slots_;
  Memc<Dbl> all_keys_;
  Dbl limit_ = 0;
  Long low_ = 0, high_ = 0;  // the stamps last given below and above the others
  Int slot_count_ = 0;
};
}  // namespace XN
