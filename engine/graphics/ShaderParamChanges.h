#pragma once
// Shader-parameter changes that travel with drawn objects: the application fills a
// ShaderParamChanges (its own object, which it keeps alive while linked or listed), links it
// while it adds objects to the draw lists, and every record added meanwhile carries it; the
// lists apply each record's set before drawing it. Applying a set first writes back the values
// that the previously applied set saved (its changes marked restore), then saves and writes its
// own, so parameters never keep another object's values. The linked set is Renderer.linkedChanges,
// the applied one AppliedShaderParamChanges.
//
// Failure: linking while a set is linked, and unlinking a set that is not the linked one, stop
// the program with their texts. Main thread only (drawing).
#include "math/Vec4.h"
#include "memory/Memc.h"

namespace XN {
class ShaderParam;

struct ShaderParamChange {
  ShaderParam *param = nullptr;  // null: skipped
  Vec4 value{0, 0, 0, 0};
  Bool restore = false;          // put the parameter's previous value back when another set applies
};
struct ShaderParamChanges : Memc<ShaderParamChange> {};

struct ShaderParamRestore {
  ShaderParam *param;
  Vec4 previous;  // the parameter's first 16 bytes before the change
};
extern Memc<ShaderParamRestore> ShaderParamRestoreList;
extern ShaderParamChanges *AppliedShaderParamChanges;

// Stops with "Trying to 'LinkShaderParamChanges' while there are other changes that weren't
// unlinked." when a set is linked; else links changes.
void LinkShaderParamChanges(ShaderParamChanges *changes);
// Unlinks changes when it is the linked set; else stops with "Trying to
// 'UnlinkShaderParamChanges' that weren't linked.".
void UnlinkShaderParamChanges(ShaderParamChanges *changes);
// False when changes is already applied. Else restores the saved values (last saved first),
// empties the restore list, makes changes the applied set and, from its last change to its
// first, saves the previous value of each change marked restore and writes the change's value;
// true.
Bool ApplyShaderParamChanges(ShaderParamChanges *changes);
}  // namespace XN
