#pragma once
// GlWorkerContexts: GL contexts that share the device context's objects, lent to worker threads
// for their spans of resource work (ThreadBeginGpuUse .. ThreadEndGpuUse, graphics/Display.h).
// While a thread holds one, it is current there (with GlStartShared's conventions), and the GL
// image device makes and uploads the textures the thread writes on it at once, each followed by
// a fence that the main context waits for before it first uses the texture (GlImageDevice.h);
// without one the thread's textures wait for the main thread's upload as before.
//
// The contexts are made by create, on the main thread with the device's context current there
// (a window's context makes shared contexts only where it is current), a few of them: a thread
// that finds none free goes without. The GL display makes them only once a worker has asked:
// open starts the set empty, a worker's begin before create notes the wish (wanted) and goes
// without, and the display's next present makes them. The thread that opened or created the set
// never borrows one.
//
// Threads: begin, end and wanted on any thread; open, create and del on the main thread. del
// deletes the free contexts; one still lent is deleted by its borrower's end (also when the set
// was opened again meanwhile: it shares the old device context's objects), so the object must
// outlive the spans (the GL display, which owns one, lives as long as the program).
#include <mutex>
#include <vector>

#include "gl/GlContext.h"

namespace XN {
class GlWorkerContexts {
 public:
  GlWorkerContexts() = default;
  ~GlWorkerContexts() { del(); }
  GlWorkerContexts(const GlWorkerContexts &) = delete;
  GlWorkerContexts &operator=(const GlWorkerContexts &) = delete;

  // Opens the set empty, owned by the calling thread.
  void open();
  // Opens the set with up to count contexts sharing main's objects (fewer when main cannot make
  // them).
  void create(GlContext &main, Int count);
  void del();
  // Contexts not lent.
  Int free() const;
  // A worker began a span while the set was open but not created.
  Bool wanted() const;

  // Lends a free context to the calling thread and makes it current there; true also when the
  // thread holds one already. False on the owning thread, when none is free, and when it cannot
  // be made current (it is kept for another thread).
  Bool begin();
  // Flushes the thread's GL work, makes no context current and takes the context back; nothing
  // when the thread holds none of this set.
  void end();

  // The calling thread holds a worker context (of any set).
  static Bool Current();

 private:
  // Takes a context lent in generation back into the set, or deletes it when the set was
  // deleted since.
  void giveBack(std::unique_ptr<GlContext> context, UInt generation);

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<GlContext>> free_;
  UInt owner_ = 0;  // the opening thread
  UInt generation_ = 0;  // counts the deletions
  Bool open_ = false, created_ = false, wanted_ = false;
};
}  // namespace XN
