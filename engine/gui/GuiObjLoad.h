#pragma once
// What every widget's load shares: the object deleted, the GuiObj block, its kind, then its own
// part; a failure anywhere leaves the object deleted. And the references it names, required
// from their caches relative to the file's path.
#include "cache/CachePtr.h"
#include "gui/GuiObj.h"

namespace XN {
template <typename Rest> Bool LoadGuiObj(GuiObj &obj, File &f, const Str &path, GUI_OBJ_TYPE type, Rest rest) {
  obj.del();
  if (obj.GuiObj::load(f, path)) {
    obj.type = type;
    if (rest()) return true;
  }
  obj.del();
  return false;
}

// A reference by name or identifier (none for an empty name).
template <typename T, Cache<T> &CACHE> void RequireRef(CachePtr<T, CACHE> &ptr, const Str &name, const Str &path) {
  if (name.length()) ptr.require(name, path);
  else ptr.clear();
}
}  // namespace XN
