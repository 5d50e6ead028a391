#pragma once
// Evaluation of a module graph. Every module builds one element per pipeline; an element keeps
// copies of its module's parameters and, for each source, the source element's id and pointer.
// Element ids are indexes into the pipeline's element list and into every evaluation cache of
// that pipeline.
//
// An evaluation cache remembers, per element, the last value and the point it was computed
// for, so an element reached along several paths of a graph is computed once per point. It
// also holds, per element, the values of the row being evaluated (RowCache), so that in the
// row form an element reached along several paths is computed once per row.
// Building happens on one thread; afterwards any number of threads may evaluate the same
// elements at once, each with a cache of its own (the cache is the only state written).
#include <bit>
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

// Samples a row form computes in one call at most.
constexpr XN::Int RowChunk = 64;

// The samples of a row that a row form is asked for: bit i for sample i.
using RowMask = XN::ULong;
static_assert(sizeof(RowMask) * 8 == RowChunk);

// Samples 0 to count - 1 (count from 0 to RowChunk).
constexpr RowMask RowSamples(XN::Int count) { return count >= RowChunk ? ~RowMask(0) : (RowMask(1) << count) - 1; }

// fn(i) for every sample i of mask, in ascending order.
template <typename FN> inline void ForRowSamples(RowMask mask, FN fn) {
  if ((mask & (mask + 1)) == 0) {  // samples 0 to n - 1: a plain loop
    const XN::Int n = std::popcount(mask);
    for (XN::Int i = 0; i < n; i++) fn(i);
  } else {
    for (; mask; mask &= mask - 1) fn(XN::Int(std::countr_zero(mask)));
  }
}

// The row part of an evaluation cache made by Pipeline::createCache: per element, the values
// of the row being evaluated and which of them are there. A view: it owns nothing, and is made
// by Pipeline::rowCache for the pipeline whose cache it is.
//
// One row evaluation (from one clear to the next) is of one row: a row form asks its sources
// for samples of the very row it was asked for, so that the samples an element computed for
// one caller serve every other. Points off the row go through the point form.
struct RowCache {
  CacheEntry *points;  // the cache's point entries
  XN::ULong elements;  // entries, and rows
  XN::Dbl *rows;       // element id's row: RowChunk values at rows + id * RowChunk
  RowMask *done;       // element id's samples computed, or being computed

  // Cache entries (point entries, rows and masks) for a cache of that many elements.
  static XN::ULong CacheEntries(XN::ULong elements);
  // The view of cache, made with CacheEntries(elements) entries.
  RowCache(CacheEntry *cache, XN::ULong elements);
  // Every row empty: before each row evaluation.
  void clearRows() const;
  // Every point entry invalid: before each sample that a row form evaluates point by point.
  void clearPoints() const;
};

// Element bases of the three dimensions. A point is one coordinate in 1-D and a pointer to 2 or
// 3 coordinates in 2-D and 3-D. getValue never changes the element; the bases give 0.0.
class PipelineElement1D {
 public:
  using Point = XN::Dbl;
  static constexpr XN::Int Dimensions = 1;
  virtual XN::Dbl getValue(XN::Dbl x, CacheEntry *cache) const;
  // The row form: out[i] for every sample i of mask, the value at the point (x[i]) in 1-D,
  // (x[i], rest[0]) in 2-D and (x[i], rest[0], rest[1]) in 3-D, the very value getValue gives
  // there with a cleared cache; other samples of out stay as they are. Elements compute theirs
  // from the samples of their sources' rows they need, read through ElementRow, and the
  // generators several samples at a time in the lanes of the active path (NoisePaths.h). The
  // bases evaluate getValue point by point, clearing the cache's point entries before each.
  virtual void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
                      const RowCache &cache) const;
  virtual ~PipelineElement1D() = default;
};
class PipelineElement2D {
 public:
  using Point = const XN::Dbl *;
  static constexpr XN::Int Dimensions = 2;
  virtual XN::Dbl getValue(const XN::Dbl *p, CacheEntry *cache) const;
  // As PipelineElement1D::getRow.
  virtual void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
                      const RowCache &cache) const;
  virtual ~PipelineElement2D() = default;
};
class PipelineElement3D {
 public:
  using Point = const XN::Dbl *;
  static constexpr XN::Int Dimensions = 3;
  virtual XN::Dbl getValue(const XN::Dbl *p, CacheEntry *cache) const;
  // As PipelineElement1D::getRow.
  virtual void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
                      const RowCache &cache) const;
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
// is computed, stored and returned. Elements read their sources only through these, and
// through ElementRow in the row form.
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

// Cached row of an element: its row in the cache, where the samples of mask that this row
// evaluation has not computed yet are computed first (and marked before that).
template <typename ELEMENT>
inline const XN::Dbl *ElementRow(const ELEMENT *element, XN::ULong id, const XN::Dbl *x, const XN::Dbl *rest,
                                 RowMask mask, const RowCache &cache) {
  XN::Dbl *row = cache.rows + id * RowChunk;
  const RowMask missing = mask & ~cache.done[id];
  if (missing) {
    cache.done[id] |= missing;
    element->getRow(x, rest, missing, row, cache);
  }
  return row;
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

  // A cache with one invalid entry and one invalid row per element present now: make caches
  // after building.
  CacheEntry *createCache() const;
  // Every entry and row of the cache invalid.
  void clearCache(CacheEntry *cache) const;
  // The row part of a cache made by createCache.
  RowCache rowCache(CacheEntry *cache) const { return RowCache(cache, elements()); }
  // The row form of element, an element of this pipeline, at the count (1 to RowChunk) points
  // of a row into out, through the rows of cache, which are cleared first.
  void getRow(const ELEMENT &element, const XN::Dbl *x, const XN::Dbl *rest, XN::Int count, XN::Dbl *out,
              CacheEntry *cache) const;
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
