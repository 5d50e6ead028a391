/*
 * Keeps the elements that evaluate a module graph, one per module, and the queue of jobs that use
 * them. An element's id is its index in mElements, so elements stay in place until the destructor.
 * Evaluation works in a cache block that createCache sizes for the current elements, RowCache
 * divides up and freeCache releases. Pipeline::getRow resets the row masks and then asks one
 * element for its row; the default rows fall back on getValue for each sample.
 */
#include "NoisePipeline.h"

#include <cstring>

namespace noise {
namespace {
constexpr const char *PipelineFile = "noise/Source/NoisePipeline";

XN::Int CompareAddress(const Module *const &a, const Module *const &b) { return a < b ? -1 : a > b ? 1 : 0; }
}  // namespace

XN::Dbl PipelineElement1D::getValue(XN::Dbl, CacheEntry *) const { return 0.0; }
XN::Dbl PipelineElement2D::getValue(const XN::Dbl *, CacheEntry *) const { return 0.0; }
XN::Dbl PipelineElement3D::getValue(const XN::Dbl *, CacheEntry *) const { return 0.0; }
void PipelineElement1D::getRow(const XN::Dbl *x, const XN::Dbl *, RowMask mask, XN::Dbl *out,
                               const RowCache &cache) const {
  ForRowSamples(mask, [&](XN::Int i) {
    // All samples share these entries, so what the previous sample left there must not reach this
    // one.
    cache.clearPoints();
    out[i] = getValue(x[i], cache.points);
  });
}
void PipelineElement2D::getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
                               const RowCache &cache) const {
  ForRowSamples(mask, [&](XN::Int i) {
    // Only x varies along a row; rest[0] is the y that all its samples share.
    const XN::Dbl p[2] = {x[i], rest[0]};
    cache.clearPoints();
    out[i] = getValue(p, cache.points);
  });
}
void PipelineElement3D::getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
                               const RowCache &cache) const {
  ForRowSamples(mask, [&](XN::Int i) {
    const XN::Dbl p[3] = {x[i], rest[0], rest[1]};
    cache.clearPoints();
    out[i] = getValue(p, cache.points);
  });
}

// Layout of a cache of n elements: n point entries, then n rows of RowChunk values (whole
// entries each), then the n rows' masks, rounded up to whole entries.
namespace {
constexpr XN::ULong RowEntries = RowChunk * sizeof(XN::Dbl) / sizeof(CacheEntry);
// The division above would drop a remainder, and each row would then run into the next or into the
// masks.
static_assert(RowEntries * sizeof(CacheEntry) == RowChunk * sizeof(XN::Dbl));
}  // namespace

// The last term rounds up: with 8 masks to an entry, 9 elements need (9 + 7) / 8 = 2 entries for
// their masks.
XN::ULong RowCache::CacheEntries(XN::ULong elements) {
  constexpr XN::ULong masks = sizeof(CacheEntry) / sizeof(RowMask);  // per entry
  return elements * (1 + RowEntries) + (elements + masks - 1) / masks;
}

// Only a view: it owns nothing, and count must be the number of elements the block was sized for,
// since the start of the rows and of the masks is worked out from it.
RowCache::RowCache(CacheEntry *cache, XN::ULong count)
    : points(cache), elements(count), rows(reinterpret_cast<XN::Dbl *>(cache + count)),
      done(reinterpret_cast<RowMask *>(cache + count * (1 + RowEntries))) {}

// Resets the masks alone; the row values stay in memory, which saves clearing RowChunk doubles per
// element.
void RowCache::clearRows() const { std::memset(done, 0, elements * sizeof(RowMask)); }
void RowCache::clearPoints() const { std::memset(static_cast<void *>(points), 0, sizeof(CacheEntry) * elements); }

void PipelineJob::execute(CacheEntry *) {}
void PipelineJob::reportProgress() {}

template <typename ELEMENT> Pipeline<ELEMENT>::Pipeline() : mElementIds(64, CompareAddress) {}

// The pipeline owns its elements and its jobs; a job still queued here is deleted without being
// run.
template <typename ELEMENT> Pipeline<ELEMENT>::~Pipeline() {
  for (XN::Int i = mElements.elms(); i-- > 0;) delete mElements[i];
  mElementIds.del();
  for (XN::Int i = 0; i < mJobs.elms(); i++) delete mJobs[i];
}

// Takes ownership of element. If the parent already has one, the new element is deleted and the
// earlier id returned, so the caller must go on with the id and not with its pointer.
template <typename ELEMENT> XN::ULong Pipeline<ELEMENT>::addElement(const Module *parent, ELEMENT *element) {
  if (!element) Fatal("element is null, illegal operation", NOISE_AT(PipelineFile));
  if (!parent) Fatal("parent is null, illegal operation", NOISE_AT(PipelineFile));
  if (const XN::Int *id = mElementIds.find(parent)) {
    delete element;  // this module's element is already here
    return XN::ULong(*id);
  }
  // Read before New() extends the list, so it is the index the element is about to get: 0 for the
  // first.
  XN::Int id = mElements.elms();
  *mElementIds.get(parent) = id;
  mElements.New() = element;
  return XN::ULong(id);
}

template <typename ELEMENT> XN::Bool Pipeline<ELEMENT>::findElement(const Module *parent, XN::ULong &id) const {
  const XN::Int *found = mElementIds.find(parent);
  // Without a match, id keeps the caller's value.
  if (found) id = XN::ULong(*found);
  return found != nullptr;
}

template <typename ELEMENT> ELEMENT *Pipeline<ELEMENT>::getElement(XN::ULong id) const {
  if (id >= elements()) Fatal("Error, out of range", NOISE_AT(PipelineFile));
  return mElements[XN::Int(id)];
}

template <typename ELEMENT> CacheEntry *Pipeline<ELEMENT>::createCache() const {
  // The trailing parentheses value-initialize the entries instead of leaving them indeterminate.
  return new CacheEntry[RowCache::CacheEntries(elements())]();
}

template <typename ELEMENT> void Pipeline<ELEMENT>::clearCache(CacheEntry *cache) const {
  if (!cache) return;
  const RowCache rows = rowCache(cache);
  rows.clearPoints();
  rows.clearRows();
}

template <typename ELEMENT>
void Pipeline<ELEMENT>::getRow(const ELEMENT &element, const XN::Dbl *x, const XN::Dbl *rest, XN::Int count,
                               XN::Dbl *out, CacheEntry *cache) const {
  const RowCache rows = rowCache(cache);
  // Masks left from the last row belong to other coordinates. The point entries are not reset
  // here; the default element rows do that per sample.
  rows.clearRows();
  element.getRow(x, rest, RowSamples(count), out, rows);
}

template <typename ELEMENT> void Pipeline<ELEMENT>::freeCache(CacheEntry *cache) { delete[] cache; }

template <typename ELEMENT> void Pipeline<ELEMENT>::addJob(PipelineJob *job) {
  if (!job) Fatal("job is null, illegal operation", NOISE_AT(PipelineFile));
  mJobs.New() = job;
}

// One cache serves the whole queue and is sized before the first job, so a job must not add
// elements to this pipeline.
template <typename ELEMENT> void Pipeline<ELEMENT>::executeJobs() {
  CacheHolder cache(createCache());
  while (mJobs.elms()) {
    PipelineJob *job = mJobs[0];
    // Off the queue before it runs, so that the destructor cannot delete it too; a job that
    // execute() adds is still picked up by the loop.
    mJobs.remove(0, true);
    job->execute(cache.get());
    job->reportProgress();
    delete job;
  }
}

template class Pipeline<PipelineElement1D>;
template class Pipeline<PipelineElement2D>;
template class Pipeline<PipelineElement3D>;
}  // namespace noise
