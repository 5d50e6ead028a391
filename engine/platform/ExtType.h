#pragma once
// The kind of file an extension names.
#include "string/Str.h"

namespace XN {
enum EXT_TYPE : Byte {
  EXT_NONE,
  EXT_TEXT,
  EXT_IMAGE,
  EXT_SOUND,
  EXT_MATERIAL,
  EXT_MESH,
  EXT_PHYS,
  EXT_VIDEO,
};

// The kind named by an extension given without its point, compared without case ("PNG" is an
// image); EXT_NONE for any other extension and the empty one.
EXT_TYPE ExtType(const Str &extension);
}  // namespace XN
