#pragma once
// Evaluation of a module graph. Every module builds one element per pipeline; an element keeps
// copies of its module's parameters and, for each source, the source element's id and pointer.
// Element ids are indexes into the pipeline's element list and into every evaluation cache of
// that pipeline.
//
// An evaluation cache remembers, per element, the last value and the point it was computed
// for, so an element reached along several paths of a graph is computed once per point.
// Building happens on one thread; afterwards any number of threads may evaluate the same
// elements at once, each with a cache of its own (the cache is the only state written).
#include <memory>

#include "NoiseFatal.h"
#include "cache/Map.h"
#include "memory/Memb.h"

namespace noise {
class Module;

// One entry per element, each on a cache line of its own: an entry that straddled two lines (or
// two pages) made every sample's cache clear and look-up touch both.
struct alignas(64) CacheEntry {
  XN::Dbl value;
  XN::Byte valid;  // 1 once a value, or an evaluation in progress, is recorded
  XN::Dbl x, y, z;
};
static_assert(sizeof(CacheEntry) == 64 && alignof(CacheEntry) == 64);

// Element bases of the three dimensions. A point is one coordinate in 1-D and a pointer to 2 or
// 3 coordinates in 2-D and 3-D. getValue never changes the element; the bases give 0.0.
class PipelineElement1D {
 public:
  using Point = XN::Dbl;
  static constexpr XN::Int Dimensions = 1;
  virtual XN::Dbl getValue(XN::Dbl x, CacheEntry *cache) const;
  // The values at count points of a row, (x[i]) in 1-D, (x[i], rest[0]) in 2-D and (x[i],
  // rest[0], rest[1]) in 3-D, each the very value getValue gives there with a cleared cache,
  // computed several at a time in the lanes of the active path (NoisePaths.h). false, with
  // nothing written, when the element has no such form or the path no lanes: the caller then
  // evaluates point by point. The bases give false.
  virtual XN::Bool getRow(const XN::Dbl *x, const XN::Dbl *rest, XN::Int count, XN::Dbl *out) const;
  virtual ~PipelineElement1D() = default;
};
class PipelineElement2D {
 public:
  using Point = const XN::Dbl *;
  static constexpr XN::Int Dimensions = 2;
  virtual XN::Dbl getValue(const XN::Dbl *p, CacheEntry *cache) const;
  // As PipelineElement1D::getRow.
  virtual XN::Bool getRow(const XN::Dbl *x, const XN::Dbl *rest, XN::Int count, XN::Dbl *out) const;
  virtual ~PipelineElement2D() = default;
};
class PipelineElement3D {
 public:
  using Point = const XN::Dbl *;
  static constexpr XN::Int Dimensions = 3;
  virtual XN::Dbl getValue(const XN::Dbl *p, CacheEntry *cache) const;
  // As PipelineElement1D::getRow.
  virtual XN::Bool getRow(const XN::Dbl *x, const XN::Dbl *rest, XN::Int count, XN::Dbl *out) const;
  virtual ~PipelineElement3D() = default;
};

// A unit of work queued on a pipeline (the builders' row jobs).
class PipelineJob {
 public:
  virtual ~PipelineJob() = default;
  virtual void execute(CacheEntry *cache);
  virtual void reportProgress();
};

// Cached evaluation of an element: the cached value when the entry holds one for exactly this
// point (a NaN coordinate never matches), otherwise the point is stored first, then the value
// is computed, stored and returned. Elements read their sources only through these.
inline XN::Dbl getElementValue1D(const PipelineElement1D *element, XN::ULong id, XN::Dbl x, CacheEntry *cache) {
  CacheEntry &e = cache[id];
  if (e.valid && e.x == x) return e.value;
  e.valid = 1;
  e.x = x;
  return e.value = element->getValue(x, cache);
}
inline XN::Dbl getElementValue2D(const PipelineElement2D *element, XN::ULong id, const XN::Dbl *p, CacheEntry *cache) {
  CacheEntry &e = cache[id];
  if (e.valid && e.x == p[0] && e.y == p[1]) return e.value;
  e.valid = 1;
  e.x = p[0];
  e.y = p[1];
  return e.value = element->getValue(p, cache);
}
inline XN::Dbl getElementValue3D(const PipelineElement3D *element, XN::ULong id, const XN::Dbl *p, CacheEntry *cache) {
  CacheEntry &e = cache[id];
  if (e.valid && e.x == p[0] && e.y == p[1] && e.z == p[2]) return e.value;
  e.valid = 1;
  e.x = p[0];
  e.y = p[1];
  e.z = p[2];
  return e.value = element->getValue(p, cache);
}
// The same, chosen by the element's dimension, for code written once for all three.
inline XN::Dbl ElementValue(const PipelineElement1D *e, XN::ULong id, XN::Dbl x, CacheEntry *cache) {
  return getElementValue1D(e, id, x, cache);
}
inline XN::Dbl ElementValue(const PipelineElement2D *e, XN::ULong id, const XN::Dbl *p, CacheEntry *cache) {
  return getElementValue2D(e, id, p, cache);
}
inline XN::Dbl ElementValue(const PipelineElement3D *e, XN::ULong id, const XN::Dbl *p, CacheEntry *cache) {
  return getElementValue3D(e, id, p, cache);
}

// The coordinates of a point as an array, whatever the dimension.
inline const XN::Dbl *Coordinates(const XN::Dbl &x) { return &x; }
inline const XN::Dbl *Coordinates(const XN::Dbl *p) { return p; }

// The pipeline of one dimension: owns its elements (one per module) and its queued jobs.
template <typename ELEMENT> class Pipeline {
 public:
  using Element = ELEMENT;

  Pipeline();
  virtual ~Pipeline();
  Pipeline(const Pipeline &) = delete;
  Pipeline &operator=(const Pipeline &) = delete;

  static std::unique_ptr<Pipeline> create() { return std::make_unique<Pipeline>(); }

  // Takes the element built for parent: its id is the element count, or, when parent already
  // has an element here, the earlier id (the given element is then destroyed). A null element
  // or parent stops the program. Called only by the modules' element building.
  XN::ULong addElement(const Module *parent, ELEMENT *element);
  // Whether parent has an element here already, and its id.
  XN::Bool findElement(const Module *parent, XN::ULong &id) const;
  // The element with that id; an id beyond the list stops the program.
  ELEMENT *getElement(XN::ULong id) const;
  XN::ULong elements() const { return XN::ULong(mElements.elms()); }

  // A cache with one invalid entry per element present now: make caches after building.
  CacheEntry *createCache() const;
  void clearCache(CacheEntry *cache) const;
  static void freeCache(CacheEntry *cache);

  XN::Int getSeedOffset() const { return mSeedOffset; }

  // Queues a job (owned until it has run); a null job stops the program.
  virtual void addJob(PipelineJob *job);
  // Runs the queued jobs first to last on this thread with one cache, reporting progress and
  // destroying each after it ran.
  virtual void executeJobs();

 private:
  XN::Int mSeedOffset = 0;
  XN::Memb<ELEMENT *> mElements{32};
  XN::Map<const Module *, XN::Int> mElementIds;
  XN::Memb<PipelineJob *> mJobs{32};
};

using Pipeline1D = Pipeline<PipelineElement1D>;
using Pipeline2D = Pipeline<PipelineElement2D>;
using Pipeline3D = Pipeline<PipelineElement3D>;

extern template class Pipeline<PipelineElement1D>;
extern template class Pipeline<PipelineElement2D>;
extern template class Pipeline<PipelineElement3D>;

// A cache made by createCache, freed when the holder goes.
struct CacheFree {
  void operator()(CacheEntry *cache) const { Pipeline2D::freeCache(cache); }
};
using CacheHolder = std::unique_ptr<CacheEntry[], CacheFree>;
}  // namespace noise
