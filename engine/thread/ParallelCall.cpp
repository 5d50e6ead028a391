#include "thread/ParallelCall.h"

#include "memory/Memt.h"
#include "thread/Thread.h"

namespace XN {
namespace {
// One ParallelCall, on the caller's stack. Up to 15 temporary threads live in the record
// itself, so the common case allocates nothing.
struct ParallelCallJob {
  UInt index = 0;  // next index to take; unsigned so the few takes past the end cannot overflow
  Int elms;
  IndexFunc func;
  Ptr user;
  Memt<Thread, Int(15 * sizeof(Thread))> threads;

  // Takes indexes until none is left.
  void work(Int thread_index) {
    for (UInt i; (i = __atomic_fetch_add(&index, 1u, __ATOMIC_RELAXED)) < UInt(elms);)
      func(Int(i), user, thread_index);
  }
};

Bool ParallelCallThreadFunc(Thread &thread) {
  ParallelCallJob &job = *static_cast<ParallelCallJob *>(thread.user());
  job.work(Int(&thread - job.threads.data()));
  return false;  // one pass, then the thread ends
}
}  // namespace

void ParallelCall(Int elms, IndexFunc func, Ptr user, Int threads) {
  if (elms < 2 || threads < 2) {
    for (Int i = 0; i < elms; i++) func(i, user, 0);
    return;
  }
  ParallelCallJob job;
  job.elms = elms;
  job.func = func;
  job.user = user;
  Int n = (elms < threads ? elms : threads) - 1;
  job.threads.setNum(n);  // the records stay where they are until the job ends
  // A thread that cannot be created takes no part; the others and the caller do its share.
  for (Int t = n - 1; t >= 0; t--) job.threads[t].create(ParallelCallThreadFunc, &job);
  job.work(n);
  for (Int t = n - 1; t >= 0; t--) job.threads[t].del();
}

template <typename Source>
static void ParallelElms(const Source &source, Int elms, ElmFunc func, Ptr user, Int threads, Bool pointers) {
  ElmCall<Source> call{source, pointers, func, user};
  ParallelCall(elms, ElmCall<Source>::Call, &call, threads);
}

void ParallelCall(Ptr data, Int elms, Int elm_size, ElmFunc func, Ptr user, Int threads, Bool pointers) {
  ParallelElms(RawArray{data, elm_size}, elms, func, user, threads, pointers);
}

void ParallelCall(const _Memb &memb, ElmFunc func, Ptr user, Int threads, Bool pointers) {
  ParallelElms(memb, memb.elms(), func, user, threads, pointers);
}

void ParallelCall(const _Memx &memx, ElmFunc func, Ptr user, Int threads, Bool pointers) {
  ParallelElms(memx, memx.elms(), func, user, threads, pointers);
}
}  // namespace XN
