// SimplifyQueue: a binary heap of the entries at or below the limit, the others in a plain list.
#include "mesh/SimplifyQueue.h"

#include <algorithm>

#include "memory/RadixSort.h"

namespace XN {
void SimplifyQueue::set(const Memc<Int> &slots, const Memc<Dbl> &keys, Int slot_count, Dbl limit) {
  const Int count = slots.elms();
  slot_count_ = slot_count;
  limit_ = limit;
  low_ = 0;
  high_ = count;
  where_.setNum(slot_count);
  Int *where = where_.data();
  for (Int s = 0; s < slot_count; s++) where[s] = -1;
  heap_.setNum(count + 1);
  waiting_.setNum(count);
  waiting_count_ = heap_count_ = 0;
  // The first entries above the limit wait; the rest, taken from the end, are sorted for the
  // heap (each after its parent), with stamps their places.
  const Int *slot = slots.data();
  const Dbl *key = keys.data();
  Int first_under = 0;
  while (first_under < count && key[first_under] > limit) first_under++;
  for (Int i = 0; i < first_under; i++) wait({key[i], i, slot[i]});
  Entry *heap = heap_.data();
  for (Int i = count - 1; i >= first_under; i--) {
    heap[heap_count_] = {key[i], i, slot[i]};
    where[slot[i]] = heap_count_++;
  }
}

void SimplifyQueue::wait(const Entry &e) {
  waiting_.data()[waiting_count_] = e;
  where_.data()[e.slot] = -2 - waiting_count_++;
}

void SimplifyQueue::up(Int hole, const Entry &e) {
  Entry *heap = heap_.data();
  Int *where = where_.data();
  while (hole) {
    Int parent = (hole - 1) >> 1;
    if (!Later(e, heap[parent])) break;
    heap[hole] = heap[parent];
    where[heap[hole].slot] = hole;
    hole = parent;
  }
  heap[hole] = e;
  where[e.slot] = hole;
}

// The later child taken without a branch (a child past the last entry is read but not taken).
void SimplifyQueue::down(Int hole, const Entry &e) {
  Entry *heap = heap_.data();
  Int *where = where_.data();
  for (Int child; (child = 2 * hole + 1) < heap_count_; hole = child) {
    child += (child + 1 < heap_count_) & Later(heap[child + 1], heap[child]);
    if (!Later(heap[child], e)) break;
    heap[hole] = heap[child];
    where[heap[hole].slot] = hole;
  }
  heap[hole] = e;
  where[e.slot] = hole;
}

void SimplifyQueue::take(Int index) {
  Entry *heap = heap_.data();
  where_.data()[heap[index].slot] = -1;
  const Entry moved = heap[--heap_count_];
  if (index == heap_count_) return;
  if (index && Later(moved, heap[(index - 1) >> 1]))
    up(index, moved);
  else
    down(index, moved);
}

void SimplifyQueue::remove(Int slot) {
  Int *where = where_.data();
  const Int w = where[slot];
  if (w >= 0) {
    take(w);
    return;
  }
  // From the waiting list: its last entry fills the gap.
  Entry *waiting = waiting_.data();
  const Int i = -2 - w;
  where[slot] = -1;
  if (i != --waiting_count_) {
    waiting[i] = waiting[waiting_count_];
    where[waiting[i].slot] = w;
  }
}

void SimplifyQueue::place(Int slot, Dbl key) {
  const Int w = where_.data()[slot];
  Entry e = w >= 0 ? heap_.data()[w] : waiting_.data()[-2 - w];
  if (key < e.key)
    e.stamp = --low_;
  else if (key > e.key)
    e.stamp = high_++;
  e.key = key;
  if (w >= 0 && key <= limit_) {  // within the heap
    if (w && Later(e, heap_.data()[(w - 1) >> 1]))
      up(w, e);
    else
      down(w, e);
  } else if (w >= 0) {
    take(w);
    wait(e);
  } else if (key <= limit_) {
    remove(slot);
    up(heap_count_++, e);
  } else {
    waiting_.data()[-2 - w] = e;
  }
}

// The entries sorted by key, then stamp, by two stable radix sorts.
void SimplifyQueue::settle(SimplifyOrder &order) {
  const Int count = elms();
  all_.setNum(count);
  Entry *all = all_.data();
  std::copy(waiting_.data(), waiting_.data() + waiting_count_, all);
  std::copy(heap_.data(), heap_.data() + heap_count_, all + waiting_count_);
  places_.setNum(count);
  places_spare_.setNum(count);
  Place *places = places_.data(), *spare = places_spare_.data();
  for (Int i = 0; i < count; i++) places[i] = {~RadixKey(all[i].key), ULong(all[i].stamp - low_), i};  // keys falling as they rise
  // By stamp, then (that order kept among equal keys) by key.
  Place *by_stamp = RadixSort(places, spare, count, [](const Place &p) { return p.stamp; });
  const Place *sorted = RadixSort(by_stamp, by_stamp == places ? spare : places, count, [](const Place &p) { return p.key; });
  all_slots_.setNum(count);
  all_keys_.setNum(count);
  for (Int i = 0; i < count; i++) {
    const Entry &e = all[sorted[i].entry];
    all_slots_.data()[i] = e.slot;
    all_keys_.data()[i] = e.key;
  }
  order.set(all_slots_, all_keys_, slot_count_);
  clear();
}

void SimplifyQueue::clear() {
  heap_.clear();
  waiting_.clear();
  where_.clear();
  all_.clear();
  places_.clear();
  places_spare_.clear();
  all_slots_.clear();
  all_keys_.clear();
  heap_count_ = waiting_count_ = 0;
}

Long SimplifyQueue::memUsage() const {
  return heap_.memUsage() + waiting_.memUsage() + where_.memUsage() + all_.memUsage() + places_.memUsage() + places_spare_.memUsage() +
         all_slots_.memUsage() + all_keys_.memUsage();
}
}  // namespace XN
