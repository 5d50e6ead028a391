// SimplifyQueue: a binary heap of the entries keyed up to a bound, the others in lists by range
// of keys.
#include "mesh/SimplifyQueue.h"

#include <algorithm>
#include <limits>

#include "memory/RadixSort.h"

namespace XN {
namespace {
constexpr Int QueueSample = 1024;  // keys sampled from a list to cut it into ranges
}  // namespace

void SimplifyQueue::set(const Memc<Int> &slots, const Memc<Dbl> &keys, Int slot_count, Dbl limit, Int band) {
  clear();
  const Int count = slots.elms();
  slot_count_ = slot_count;
  limit_ = limit;
  band_ = band > 1 ? band : 1;
  low_ = 0;
  high_ = count;
  where_.setNum(slot_count);
  Where *where = where_.data();
  for (Int s = 0; s < slot_count; s++) where[s] = {NotHeld, 0};
  if (!lists_.elms()) lists_.addNum(1);
  lists_[0].top = std::numeric_limits<Dbl>::infinity();  // above the limit
  // The first entries above the limit wait; of the rest, taken from the end, the band with the
  // smallest keys (and the keys equal to its largest) is the heap (each after its parent), with
  // stamps their places; the others wait in ranges of about a band each, cut from the order
  // between distinct keys, so that the heap's refills find them cut already.
  const Int *slot = slots.data();
  const Dbl *key = keys.data();
  Int first_under = 0;
  while (first_under < count && key[first_under] > limit) first_under++;
  for (Int i = 0; i < first_under; i++) enter(0, Entry::Of(key[i], i, slot[i]));
  Int i = count - 1;
  while (i >= first_under && (count - 1 - i < band_ || key[i] == key[i + 1])) i--;
  heap_.setNum(count - i);  // one more than the band (read past its last entry), grown by enter
  Entry *heap = heap_.data();
  for (Int h = count - 1; h > i; h--) {
    heap[heap_count_] = Entry::Of(key[h], h, slot[h]);
    where[slot[h]] = {InHeap, heap_count_++};
  }
  heap_top_ = i >= first_under ? key[i + 1] : limit_;
  // From the largest keys down: the highest range's top is the limit, each lower one's its
  // largest key, so each holds the keys above the next lower range's top up to its own.
  for (Int start = first_under; start <= i;) {
    Int end = start + band_ < i + 1 ? start + band_ : i + 1;
    while (end <= i && key[end] == key[end - 1]) end++;
    const Int range = newList(start == first_under ? limit_ : key[start]);
    ranges_.add(range);
    lists_[range].entries.reserve(end - start);
    for (Int e = start; e < end; e++) enter(range, Entry::Of(key[e], e, slot[e]));
    start = end;
  }
}

Int SimplifyQueue::newList(Dbl top) {
  Int id = spare_.elms() ? spare_.pop() : lists_.addNum(1);
  lists_[id].top = top;
  return id;
}

Int SimplifyQueue::homeOf(Dbl key) const {
  if (key <= heap_top_) return InHeap;
  if (!(key <= limit_)) return 0;
  // The lowest range whose top is at least key (the highest range's top is the limit).
  const Int *range = ranges_.data();
  const List *list = lists_.data();
  Int lo = 0, hi = ranges_.elms() - 1;
  while (lo < hi) {
    Int mid = (lo + hi + 1) >> 1;
    if (list[range[mid]].top >= key)
      lo = mid;
    else
      hi = mid - 1;
  }
  return range[lo];
}

void SimplifyQueue::enter(Int home, const Entry &e) {
  if (home == InHeap) {
    if (heap_count_ + 1 >= heap_.elms()) heap_.setNum(2 * (heap_count_ + 1));  // room for one read past the last entry
    up(heap_count_++, e);
    return;
  }
  Memc<Entry> &list = lists_.data()[home].entries;
  where_.data()[e.slot()] = {home, list.elms()};
  list.add(e);
  listed_count_++;
}

void SimplifyQueue::leave(Int slot) {
  Where &w = where_.data()[slot];
  if (w.home == InHeap) {
    take(w.index);
    return;
  }
  Memc<Entry> &list = lists_.data()[w.home].entries;
  Entry *entries = list.data();
  const Int last = list.elms() - 1;
  if (w.index != last) {
    entries[w.index] = entries[last];
    where_.data()[entries[w.index].slot()].index = w.index;
  }
  list.removeLast();
  listed_count_--;
  w = {NotHeld, 0};
}

void SimplifyQueue::up(Int hole, const Entry &e) {
  Entry *heap = heap_.data();
  Where *where = where_.data();
  while (hole) {
    Int parent = (hole - 1) >> 1;
    if (!Later(e, heap[parent])) break;
    heap[hole] = heap[parent];
    where[heap[hole].slot()] = {InHeap, hole};
    hole = parent;
  }
  heap[hole] = e;
  where[e.slot()] = {InHeap, hole};
}

// The later child taken without a branch (a child past the last entry is read but not taken).
void SimplifyQueue::down(Int hole, const Entry &e) {
  Entry *heap = heap_.data();
  Where *where = where_.data();
  for (Int child; (child = 2 * hole + 1) < heap_count_; hole = child) {
    child += (child + 1 < heap_count_) & Later(heap[child + 1], heap[child]);
    if (!Later(heap[child], e)) break;
    heap[hole] = heap[child];
    where[heap[hole].slot()] = {InHeap, hole};
  }
  heap[hole] = e;
  where[e.slot()] = {InHeap, hole};
}

void SimplifyQueue::take(Int index) {
  Entry *heap = heap_.data();
  where_.data()[heap[index].slot()] = {NotHeld, 0};
  const Entry moved = heap[--heap_count_];
  if (index == heap_count_) return;
  if (index && Later(moved, heap[(index - 1) >> 1]))
    up(index, moved);
  else
    down(index, moved);
}

Int SimplifyQueue::last() {
  if (!heap_count_ && ranges_.elms()) refill();
  return heap_count_ ? heap_.data()[0].slot() : -1;
}

void SimplifyQueue::remove(Int slot) { leave(slot); }

void SimplifyQueue::place(Int slot, Dbl key) {
  const Where w = where_.data()[slot];
  Entry e = w.home == InHeap ? heap_.data()[w.index] : lists_.data()[w.home].entries.data()[w.index];
  if (key < e.key)
    e.setStamp(--low_);
  else if (key > e.key)
    e.setStamp(high_++);
  e.key = key;
  const Int home = homeOf(key);
  if (home != w.home) {
    leave(slot);
    enter(home, e);
  } else if (home != InHeap) {
    lists_.data()[home].entries.data()[w.index] = e;
  } else if (w.index && Later(e, heap_.data()[(w.index - 1) >> 1])) {
    up(w.index, e);
  } else {
    down(w.index, e);
  }
}

// The lowest range's list into the heap. A list of more than two bands is first cut at keys
// sampled from it, about a band apart: the keys up to the lowest cut go to the heap, the others
// into new ranges below the list's, which keeps those above the highest cut.
void SimplifyQueue::refill() {
  while (!heap_count_ && ranges_.elms()) {
    const Int id = ranges_.last();
    const Int n = lists_[id].entries.elms();
    Int cuts = 0;
    if (n > 2 * band_) {
      const Int samples = n < QueueSample ? n : QueueSample;
      sample_.setNum(samples);
      Dbl *sample = sample_.data();
      const Entry *entries = lists_[id].entries.data();
      for (Int j = 0; j < samples; j++) sample[j] = entries[Long(j) * n / samples].key;
      std::sort(sample, sample + samples);
      const Long step_long = Long(samples) * band_ / n;
      const Int step = step_long > 1 ? Int(step_long) : 1;
      // The cuts, distinct and below the list's top, in place at the sample's start.
      for (Int r = step - 1; r < samples; r += step)
        if (sample[r] < lists_[id].top && (cuts == 0 || sample[r] > sample[cuts - 1])) sample[cuts++] = sample[r];
    }
    // Ranges of the cuts above the lowest, their lists after the list's in ranges_ (from the
    // highest down).
    for (Int c = cuts - 1; c >= 1; c--) ranges_.add(newList(sample_[c]));
    List &list = lists_[id];
    Entry *entries = list.entries.data();
    listed_count_ -= n;
    if (!cuts) {
      heap_top_ = list.top;
      for (Int j = 0; j < n; j++) enter(InHeap, entries[j]);
      list.entries.clear();
      ranges_.removeLast();
      spare_.add(id);
      continue;
    }
    heap_top_ = sample_[0];
    const Dbl *cut = sample_.data();
    const Int *range = ranges_.data() + ranges_.elms() - 1;  // range[-c] has the cut c as its top
    Int kept = 0;
    for (Int j = 0; j < n; j++) {
      const Entry e = entries[j];
      const Int c = Int(std::lower_bound(cut, cut + cuts, e.key) - cut);  // the lowest cut at least e's key
      if (c == cuts) {
        entries[kept] = e;
        where_.data()[e.slot()] = {id, kept++};
      } else {
        enter(c ? range[1 - c] : InHeap, e);
      }
    }
    list.entries.setNum(kept);
    listed_count_ += kept;
  }
}

// The entries sorted by key, then stamp, by two stable radix sorts.
void SimplifyQueue::settle(SimplifyOrder &order) {
  const Int count = elms();
  all_.setNum(count);
  Entry *all = all_.data();
  all = std::copy(heap_.data(), heap_.data() + heap_count_, all);
  for (const List &list : lists_) all = std::copy(list.entries.data(), list.entries.data() + list.entries.elms(), all);
  all = all_.data();
  places_.setNum(count);
  places_spare_.setNum(count);
  Place *places = places_.data(), *spare = places_spare_.data();
  for (Int i = 0; i < count; i++) places[i] = {~RadixKey(all[i].key), ULong(all[i].stamp() - low_), i};  // keys falling as they rise
  // By stamp, then (that order kept among equal keys) by key.
  Place *by_stamp = RadixSort(places, spare, count, [](const Place &p) { return p.stamp; });
  const Place *sorted = RadixSort(by_stamp, by_stamp == places ? spare : places, count, [](const Place &p) { return p.key; });
  all_slots_.setNum(count);
  all_keys_.setNum(count);
  for (Int i = 0; i < count; i++) {
    const Entry &e = all[sorted[i].entry];
    all_slots_.data()[i] = e.slot();
    all_keys_.data()[i] = e.key;
  }
  order.set(all_slots_, all_keys_, slot_count_);
  clear();
}

void SimplifyQueue::clear() {
  heap_.clear();
  where_.clear();
  spare_.clear();
  for (Int id = lists_.elms() - 1; id >= 0; id--) {
    lists_[id].entries.clear();
    if (id) spare_.add(id);  // list 0 stays the one above the limit
  }
  ranges_.clear();
  sample_.clear();
  all_.clear();
  places_.clear();
  places_spare_.clear();
  all_slots_.clear();
  all_keys_.clear();
  heap_count_ = listed_count_ = 0;
}

Long SimplifyQueue::memUsage() const {
  Long bytes = heap_.memUsage() + lists_.memUsage() + ranges_.memUsage() + spare_.memUsage() + sample_.memUsage() + where_.memUsage() +
               all_.memUsage() + places_.memUsage() + places_spare_.memUsage() + all_slots_.memUsage() + all_keys_.memUsage();
  for (const List &list : lists_) bytes += list.entries.memUsage();
  return bytes;
}
}  // namespace XN
