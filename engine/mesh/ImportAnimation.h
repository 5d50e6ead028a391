#pragma once
// ImportAnimation: one animation as a model importer found it: its frame rate, its name and the
// animation itself (its keys, animation/Animation.h). The record owns its name and animation;
// copies copy them, moves move them. Not shared between threads while it changes.
//
// File form: var-uint version (1 written; 0 read too), fps as its 4 bytes (version 1 only), the
// name as a File string, then the animation's "ANIM" file form (Animation::load / save). A read
// of another version, a short read or a failed animation read leaves fps 0, an empty name and an
// empty animation and is false. A write is false when the animation write fails or the file's ok
// flag is cleared.
#include "animation/Animation.h"
#include "string/Str.h"

namespace XN {
class File;

struct ImportAnimation {
  Flt fps = 0;  // frames per second of the source, 0 when the source gives none
  Str name;
  Animation animation;

  void del();  // fps 0, empty name and animation

  Bool load(File &f);
  Bool save(File &f) const;
};
}  // namespace XN
