#pragma once
// The block every GUI object writes first in its file form: version (a var-int, written as the
// single byte 3), then the shown and disabled flags, the rectangle (4 x f32: min.x, min.y,
// max.x, max.y) and the description.
//   3: visible, disabled, rect, description in the File's var-int string form;
//   2: hidden flag (visible = the byte is 0), disabled, rect, description in the 32-bit form;
//   1: as 2, the description as a 32-bit count n and n + 1 UTF-16 units;
//   0: as 2 without a description (it becomes empty).
// Reading fills the fields in file order as they come: on false (an unknown version, a short
// read, a description longer than the bytes left, refused before any text is allocated) the
// fields read so far keep their new values and the rest are untouched.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "string/Str.h"

namespace XN {
class File;

struct GuiObjBlockFields {
  Bool &visible;
  Bool &disabled;
  Rect &rect;
  Str &desc;
};

// Writes the 19 bytes of version, flags and rectangle in one write, then the description;
// the File's ok state.
Bool SaveGuiObjBlock(File &f, Bool visible, Bool disabled, const Rect &rect, const Str &desc);
Bool LoadGuiObjBlock(File &f, const GuiObjBlockFields &fields);
}  // namespace XN
