#pragma once
// The processing order of mesh simplification (mesh/SimplifyOrder.h) while its keys run from
// largest to smallest, held without positions. An entry whose key changes is re-placed after the
// larger keys, before the smaller ones and, among equal keys, after those that stood before it,
// which are all of them when its key rose, none when it fell, and the same ones when it stayed.
// So the order is at every step the entries sorted by key, largest first, equal keys by a stamp:
// an entry's place in the first order, a new smallest stamp when its key falls, a new largest
// when it rises. The collapse loop reads only the last entry (the smallest key, the largest stamp
// among its equals) while that key is at most a limit. Only the entries keyed up to a bound are
// kept in a binary heap, a band of a few thousand that stays in cache on a large mesh; the others
// wait in unordered lists, one per range of keys up to the limit (and one above it), and an
// entry whose key changes moves between them by its key alone. When the heap runs empty, the
// list of the lowest range fills it, first cut into narrower ranges (at keys sampled from it)
// when it holds more than two bands. settle writes the order as it stands into a SimplifyOrder.
// Owns its lists, which keep their capacity for the next set; one thread.
#include "memory/Memc.h"
#include "mesh/SimplifyOrder.h"

namespace XN {
class SimplifyQueue {
 public:
  static constexpr Int HeapBand = 8192;  // about how many entries the heap is filled with at a time
  // The order becomes slots (each below slot_count, at most 2^26, each once) with their keys (as
  // many, from largest to smallest, none NaN); entries keyed above limit (not NaN) wait apart.
  // band (at least 1): about how many entries the heap takes at a time.
  void set(const Memc<Int> &slots, const Memc<Dbl> &keys, Int slot_count, Dbl limit, Int band = HeapBand);
  Int elms() const { return heap_count_ + listed_count_; }
  Int last();                     // -1: none at or below the limit
  // The slot of the heap's entry at index (1 and 2 the children of last's, 3 to 6 theirs), or -1
  // past the heap: what the next calls of last most likely give, for loads started early.
  Int upcoming(Int index) const { return index < heap_count_ ? heap_.data()[index].slot() : -1; }
  void remove(Int slot);          // a slot in the order; the rest keep their order
  void place(Int slot, Dbl key);  // a slot in the order takes key (not NaN) and is re-placed
  // Whether place may be called: false once the stamps are used up (after about 2^37 changed
  // keys), when the order is to be settled instead.
  Bool placeable() const { return high_ < StampEnd && low_ > -StampEnd; }
  // Start loading what place and remove of slot read first, which on a large order lie far
  // apart: where its entry is, then (once that has loaded) the entry when it waits in a list.
  // Inline in the caller (out of line, the compiler drops calls of only loads and prefetches).
  [[gnu::always_inline]] void prefetchWhere(Int slot) const { __builtin_prefetch(where_.data() + slot); }
  [[gnu::always_inline]] void prefetchEntry(Int slot) const {
    const Where w = where_.data()[slot];
    if (w.home >= 0) __builtin_prefetch(lists_.data()[w.home].entries.data() + w.index);
  }
  // order becomes the entries in their order, with their keys (slot_count as given to set); the
  // queue is left empty.
  void settle(SimplifyOrder &order);
  void clear();           // empty, the lists keeping their capacity
  Long memUsage() const;  // bytes held by its lists

 private:
  // An entry in 16 bytes: its stamp and slot share one word, the stamp in the high bits, so
  // that comparing the words compares the stamps (each is given once).
  static constexpr Int SlotBits = 26;
  static constexpr Long StampEnd = Long(1) << (63 - SlotBits);  // stamps lie above -StampEnd and below it
  struct Entry {
    Dbl key;
    Long mark;  // stamp * 2^SlotBits + slot

    static Entry Of(Dbl key, Long stamp, Int slot) { return {key, Long(ULong(stamp) << SlotBits | UInt(slot))}; }
    Int slot() const { return Int(mark & ((Long(1) << SlotBits) - 1)); }
    Long stamp() const { return mark >> SlotBits; }
    void setStamp(Long stamp) { *this = Of(key, stamp, slot()); }
  };
  static_assert(sizeof(Entry) == 16, "four entries to a cache line");
  // Where a slot's entry is: InHeap (at index), NotHeld, or a list's number (at index of its
  // entries).
  static constexpr Int NotHeld = -1, InHeap = -2;
  struct Where {
    Int home, index;
  };
  // Entries waiting outside the heap: list 0 those above the limit (top infinite), each other
  // list a range of keys above the next lower range (or the heap's bound) up to top.
  struct List {
    Dbl top;
    Memc<Entry> entries;
  };
  // Whether a comes after b in the order (nearer its end: taken first); without a branch, as
  // the heap's comparisons go either way.
  static Bool Later(const Entry &a, const Entry &b) { return (a.key < b.key) | ((a.key == b.key) & (a.mark > b.mark)); }
  void up(Int hole, const Entry &e);    // e into the heap at hole or above
  void down(Int hole, const Entry &e);  // e into the heap at hole or below
  void take(Int index);                 // the heap's entry at index leaves it
  Int homeOf(Dbl key) const;            // where an entry keyed key belongs
  void enter(Int home, const Entry &e);  // e into the heap or at the end of a list
  void leave(Int slot);                  // the slot's entry leaves its place (in a list, the last entry fills it)
  void refill();                         // the heap, run empty, from the lowest range's list
  Int newList(Dbl top);                  // an empty list

  // The heap holds room for one entry more than it holds (read past its last entry), grown as
  // entries come in; its first heap_count_ are held.
  Memc<Entry> heap_;  // the entries keyed up to heap_top_, the last entry of the order first
  Int heap_count_ = 0, listed_count_ = 0;
  Dbl heap_top_ = 0;
  Memc<List> lists_;
  Memc<Int> ranges_;  // the lists of the ranges above the heap's, from the highest range to the lowest
  Memc<Int> spare_;   // lists no longer used, taken again for new ranges
  Memc<Dbl> sample_;  // keys sampled from a list being cut
  Memc<Where> where_;  // per slot
  Int band_ = HeapBand;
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
