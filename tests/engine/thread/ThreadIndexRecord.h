#pragma once
// What the parallel-work tests record about the calls of one job: how often each element was
// called, whether a thread index was out of range, and whether two system threads used one
// thread index (at once, or at all within the job).
#include <atomic>
#include <barrier>
#include <vector>

#include "base/Types.h"
#include "thread/ThreadId.h"

namespace XNTest {
using XN::Int;
using XN::Ptr;
using XN::UInt;

struct ThreadIndexRecord {
  ThreadIndexRecord(Int elms, Int thread_indexes) : hits(elms), owner(thread_indexes), inside(thread_indexes) {}
  std::vector<std::atomic<Int>> hits;
  std::vector<std::atomic<UInt>> owner;  // the system thread of each thread index
  std::vector<std::atomic<Int>> inside;  // calls in progress with each thread index
  std::atomic<Int> bad_index{0}, shared_index{0};

  void hit(Int i, Int thread_index) {
    hits[i]++;
    if (UInt(thread_index) >= owner.size()) {
      bad_index++;
      return;
    }
    if (inside[thread_index]++) shared_index++;
    UInt expected = 0, me = XN::GetThreadId();
    if (!owner[thread_index].compare_exchange_strong(expected, me) && expected != me) shared_index++;
    inside[thread_index]--;
  }
  Int wrongHits() const {
    Int wrong = 0;
    for (auto &h : hits) wrong += h != 1;
    return wrong;
  }
  static void Hit(Int i, Ptr record, Int thread_index) { static_cast<ThreadIndexRecord *>(record)->hit(i, thread_index); }
};

// Every call waits until `parties` calls are in progress at once, so each of `parties`
// threads takes exactly one element: that shows how many threads a job runs on.
struct Meeting {
  explicit Meeting(Int parties) : record(parties, parties), barrier(parties) {}
  ThreadIndexRecord record;
  std::barrier<> barrier;

  static void Meet(Int i, Ptr meeting, Int thread_index) {
    Meeting &m = *static_cast<Meeting *>(meeting);
    m.record.hit(i, thread_index);
    m.barrier.arrive_and_wait();
  }
};
}  // namespace XNTest
