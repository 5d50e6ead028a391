/*
 * Maps names to modules, ordered by XN::Compare, and can delete the modules it holds.
 */
#include "NoiseModuleMap.h"

#include "string/TextCompare.h"

namespace noise {
namespace {
XN::Int CompareNames(const XN::Str &a, const XN::Str &b) { return XN::Compare(a, b, false); }
}  // namespace

ModuleMap::ModuleMap() : ModuleMap(32, nullptr) {}

ModuleMap::ModuleMap(XN::Int block_elms, Create create) : Map(block_elms, CompareNames, create) {}

void ModuleMap::deleteModules() {
  lock();
  for (XN::Int i = 0; i < elms(); i++) {
    // Nulled at once, so no entry holds a dangling pointer while del() runs.
    delete (*this)[i]->module;
    (*this)[i]->module = nullptr;
  }
  del();
  unlock();
}
}  // namespace noise
