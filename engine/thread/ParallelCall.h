#pragma once
// ParallelCall: runs func for every index of a range on up to `threads` threads, the calling
// thread included, and returns when all calls have returned. It starts temporary threads for
// the one call; they and the caller take indexes one at a time from a shared atomic counter,
// so uneven work balances itself. Every index is called exactly once, in no defined order.
//
// Thread indexes: the temporary threads pass 0..n-1 and the caller n, where
// n = min(elms, threads) - 1, so per-thread scratch data sized by `threads` is enough and no
// two threads use one index at a time. With fewer than two elements or threads everything
// runs on the caller, in index order, with thread index 0.
#include "memory/Memb.h"
#include "memory/Memx.h"

namespace XN {
using IndexFunc = void (*)(Int i, Ptr user, Int thread_index);
using ElmFunc = void (*)(Ptr elm, Ptr user, Int thread_index);

void ParallelCall(Int elms, IndexFunc func, Ptr user, Int threads);
// The same over the elements of an array (element i at data + i * elm_size), of a Memb, or
// the valid elements of a Memx in valid order. With pointers set, func gets the pointer
// stored in the element instead of the element's address.
void ParallelCall(Ptr data, Int elms, Int elm_size, ElmFunc func, Ptr user, Int threads, Bool pointers = false);
void ParallelCall(const _Memb &memb, ElmFunc func, Ptr user, Int threads, Bool pointers = false);
void ParallelCall(const _Memx &memx, ElmFunc func, Ptr user, Int threads, Bool pointers = false);

// Elements of a plain array, addressed like those of a Memb or Memx.
struct RawArray {
  Ptr data;
  Int elm_size;

  Ptr operator[](Int i) const { return static_cast<Byte *>(data) + Long(i) * elm_size; }
};

// Runs an element function through the index form (of ParallelCall or ThreadPool::process):
// Call is an IndexFunc whose user pointer is the ElmCall.
template <typename Source> struct ElmCall {
  const Source &source;
  Bool pointers;
  ElmFunc func;
  Ptr user;

  static void Call(Int i, Ptr elm_call, Int thread_index) {
    const ElmCall &c = *static_cast<const ElmCall *>(elm_call);
    Ptr elm = c.source[i];
    c.func(c.pointers ? *static_cast<Ptr *>(elm) : elm, c.user, thread_index);
  }
};
}  // namespace XN
