/*
 * Passes ownership of each context between free_ and the borrowing thread: begin takes one out
 * under mutex_ and keeps it in the thread-local Held until end gives it back. The generation noted
 * when borrowing decides whether the context returns to the set or is deleted. begin and end
 * switch contexts outside the mutex, so borrowers do not hold each other up there.
 */
#include "gl/GlWorkerContexts.h"

#include "gl/GlStart.h"
#include "thread/ThreadId.h"

namespace XN {
namespace {
// The context the calling thread borrowed, the set it came from and the set's generation then.
thread_local GlContext *Held = nullptr;
thread_local GlWorkerContexts *HeldFrom = nullptr;
thread_local UInt HeldGeneration = 0;
}  // namespace

void GlWorkerContexts::open() {
  del();
  std::lock_guard<std::mutex> lock(mutex_);
  owner_ = GetThreadId();
  open_ = true;
}

void GlWorkerContexts::create(GlContext &main, Int count) {
  // Takes mutex_ itself, and a std::mutex cannot be locked twice by one thread, so it has to run
  // before the lock below.
  open();
  std::lock_guard<std::mutex> lock(mutex_);
  for (Int i = 0; i < count; i++) {
    std::unique_ptr<GlContext> shared = main.createShared();
    if (!shared) break;
    free_.push_back(std::move(shared));
  }
  created_ = true;
}

void GlWorkerContexts::del() {
  std::lock_guard<std::mutex> lock(mutex_);
  free_.clear();
  open_ = created_ = wanted_ = false;
  // Contexts lent before this no longer match, so giveBack does not put them into a set opened
  // later.
  generation_++;
}

void GlWorkerContexts::giveBack(std::unique_ptr<GlContext> context, UInt generation) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (generation == generation_) free_.push_back(std::move(context));
}

Int GlWorkerContexts::free() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Int(free_.size());
}

Bool GlWorkerContexts::wanted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wanted_;
}

Bool GlWorkerContexts::begin() {
  // Nested calls are not counted: the first end returns the context. A thread holding another
  // set's context gets false.
  if (Held) return HeldFrom == this;
  std::unique_ptr<GlContext> context;
  UInt generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || GetThreadId() == owner_) return false;
    if (!created_) wanted_ = true;
    if (free_.empty()) return false;
    context = std::move(free_.back());
    free_.pop_back();
    generation = generation_;
  }
  if (!context->makeCurrent()) {
    giveBack(std::move(context), generation);
    return false;
  }
  GlStartShared();
  Held = context.release();
  HeldFrom = this;
  HeldGeneration = generation;
  return true;
}

void GlWorkerContexts::end() {
  if (!Held || HeldFrom != this) return;
  // Fences made on this context must be submitted, or another context could wait on them without
  // end.
  if (Gl) Gl->Flush();
  // A context can be current on one thread only, so it is let go before another thread can borrow
  // it.
  Held->release();
  std::unique_ptr<GlContext> context(Held);
  Held = nullptr;
  HeldFrom = nullptr;
  giveBack(std::move(context), HeldGeneration);
}

Bool GlWorkerContexts::Current() { return Held != nullptr; }
}  // namespace XN
