/*
 * Swaps the parameter values of one change set for those of another, undoing the old set before
 * writing the new. Linking and unlinking only move a pointer in Renderer; parameters are written
 * in ApplyShaderParamChanges alone, where null just restores.
 */
#include "graphics/ShaderParamChanges.h"

#include <cstring>

#include "services/ErrorExit.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"

namespace XN {
Memc<ShaderParamRestore> ShaderParamRestoreList;
ShaderParamChanges *AppliedShaderParamChanges = nullptr;

void LinkShaderParamChanges(ShaderParamChanges *changes) {
  if (Renderer.linkedChanges) ErrorExit(u"Trying to 'LinkShaderParamChanges' while there are other changes that weren't unlinked.");
  Renderer.linkedChanges = changes;
}

void UnlinkShaderParamChanges(ShaderParamChanges *changes) {
  if (Renderer.linkedChanges != changes) ErrorExit(u"Trying to 'UnlinkShaderParamChanges' that weren't linked.");
  Renderer.linkedChanges = nullptr;
}

Bool ApplyShaderParamChanges(ShaderParamChanges *changes) {
  // Only pointers are compared, so edits to the applied set take effect only after another set or
  // null was applied in between.
  if (changes == AppliedShaderParamChanges) return false;
  // Reverse order matters when a set saved one parameter twice: the value saved first is written
  // last and wins.
  for (Int i = ShaderParamRestoreList.elms() - 1; i >= 0; i--) ShaderParamRestoreList[i].param->set(ShaderParamRestoreList[i].previous);
  ShaderParamRestoreList.clear();
  AppliedShaderParamChanges = changes;
  if (!changes) return true;
  for (Int i = changes->elms() - 1; i >= 0; i--) {
    const ShaderParamChange &c = (*changes)[i];
    if (!c.param) continue;
    if (c.restore) {
      Vec4 previous(0, 0, 0, 0);
      if (c.param->data) std::memcpy(&previous, c.param->data, sizeof(previous));
      ShaderParamRestoreList.add({c.param, previous});
    }
    c.param->set(c.value);
  }
  return true;
}
}  // namespace XN
