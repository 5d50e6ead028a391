#include "NoiseModuleMap.h"

#include "string/TextCompare.h"

namespace noise {
namespace {
XN::Int CompareNames(const XN::Str &a, const XN::Str &b) { return XN::Compare(a, b, false); }
}  // namespace

ModuleMap::ModuleMap() : Map(32, CompareNames) {}

void ModuleMap::deleteModules() {
  lock();
  for (XN::Int i = 0; i < elms(); i++) {
    delete (*this)[i]->module;
    (*this)[i]->module = nullptr;
  }
  del();
  unlock();
}
}  // namespace noise
