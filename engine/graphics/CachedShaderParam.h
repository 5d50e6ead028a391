#pragma once
// A shader parameter of a fixed name, looked up once and kept for the drawing loops that set it
// per drawn object (a lookup by name takes the map's lock, a search and, for an element name such
// as "MatrixOC[0]", the parse of its index). The kept pointer, null included (no parameter of
// that name yet), stands while ShaderParams does not change (its changes count): any parameter
// added or removed since makes the next call look the name up again, so a parameter created after
// the first call (shaders loaded later, an element view made by the first lookup) is found, and a
// removed one is never handed out.
//
// Threads: one object serves one thread; the drawing code keeps its objects for the main thread,
// where the parameters' setters run. The map may change on any thread meanwhile. The name is not
// copied: a literal.
#include "base/Types.h"
#include "graphics/ShaderParam.h"

namespace XN {
class CachedShaderParam {
 public:
  constexpr explicit CachedShaderParam(CChar8 *name) : name_(name) {}
  CachedShaderParam(const CachedShaderParam &) = delete;
  CachedShaderParam &operator=(const CachedShaderParam &) = delete;

  // FindShaderParam(name) as it stands now.
  ShaderParam *operator()() {
    ULong changes = ShaderParams.changes();  // read first: a change during the lookup is seen next call
    if (changes != changes_) {
      param_ = FindShaderParam(name_);
      changes_ = changes;
    }
    return param_;
  }
  // Sets the parameter (ShaderParam::set) when it exists.
  template <typename T> void set(const T &value) {
    if (ShaderParam *p = (*this)()) p->set(value);
  }

 private:
  CChar8 *name_;
  ShaderParam *param_ = nullptr;
  ULong changes_ = ~ULong(0);  // the count param_ was found at; none yet
};
}  // namespace XN
