#include "NoisePipeline.h"

#include <cstring>

namespace noise {
namespace {
constexpr const char *PipelineFile = "noise\\Source\\NoisePipeline";

XN::Int CompareAddress(const Module *const &a, const Module *const &b) { return a < b ? -1 : a > b ? 1 : 0; }
}  // namespace

XN::Dbl PipelineElement1D::getValue(XN::Dbl, CacheEntry *) const { return 0.0; }
XN::Dbl PipelineElement2D::getValue(const XN::Dbl *, CacheEntry *) const { return 0.0; }
XN::Dbl PipelineElement3D::getValue(const XN::Dbl *, CacheEntry *) const { return 0.0; }
XN::Bool PipelineElement1D::getRow(const XN::Dbl *, const XN::Dbl *, XN::Int, XN::Dbl *) const { return false; }
XN::Bool PipelineElement2D::getRow(const XN::Dbl *, const XN::Dbl *, XN::Int, XN::Dbl *) const { return false; }
XN::Bool PipelineElement3D::getRow(const XN::Dbl *, const XN::Dbl *, XN::Int, XN::Dbl *) const { return false; }

void PipelineJob::execute(CacheEntry *) {}
void PipelineJob::reportProgress() {}

template <typename ELEMENT> Pipeline<ELEMENT>::Pipeline() : mElementIds(64, CompareAddress) {}

template <typename ELEMENT> Pipeline<ELEMENT>::~Pipeline() {
  for (XN::Int i = mElements.elms(); i-- > 0;) delete mElements[i];
  mElementIds.del();
  for (XN::Int i = 0; i < mJobs.elms(); i++) delete mJobs[i];
}

template <typename ELEMENT> XN::ULong Pipeline<ELEMENT>::addElement(const Module *parent, ELEMENT *element) {
  if (!element) Fatal("element is null, illegal operation", NOISE_AT(PipelineFile));
  if (!parent) Fatal("parent is null, illegal operation", NOISE_AT(PipelineFile));
  if (const XN::Int *id = mElementIds.find(parent)) {
    delete element;  // this module's element is already here
    return XN::ULong(*id);
  }
  XN::Int id = mElements.elms();
  *mElementIds.get(parent) = id;
  mElements.New() = element;
  return XN::ULong(id);
}

template <typename ELEMENT> XN::Bool Pipeline<ELEMENT>::findElement(const Module *parent, XN::ULong &id) const {
  const XN::Int *found = mElementIds.find(parent);
  if (found) id = XN::ULong(*found);
  return found != nullptr;
}

template <typename ELEMENT> ELEMENT *Pipeline<ELEMENT>::getElement(XN::ULong id) const {
  if (id >= elements()) Fatal("Error, out of range", NOISE_AT(PipelineFile));
  return mElements[XN::Int(id)];
}

template <typename ELEMENT> CacheEntry *Pipeline<ELEMENT>::createCache() const {
  return new CacheEntry[size_t(mElements.elms())]();
}

template <typename ELEMENT> void Pipeline<ELEMENT>::clearCache(CacheEntry *cache) const {
  if (cache) std::memset(static_cast<void *>(cache), 0, sizeof(CacheEntry) * size_t(mElements.elms()));
}

template <typename ELEMENT> void Pipeline<ELEMENT>::freeCache(CacheEntry *cache) { delete[] cache; }

template <typename ELEMENT> void Pipeline<ELEMENT>::addJob(PipelineJob *job) {
  if (!job) Fatal("job is null, illegal operation", NOISE_AT(PipelineFile));
  mJobs.New() = job;
}

template <typename ELEMENT> void Pipeline<ELEMENT>::executeJobs() {
  CacheHolder cache(createCache());
  while (mJobs.elms()) {
    PipelineJob *job = mJobs[0];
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
