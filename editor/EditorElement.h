#pragma once
// EditorElement: one element of the world editor's project as its element list gives it, with
// the fields the link client computes (full name and the two path flags). The kinds, the second
// flag and the text are the world editor's; type 10 is a material.
#include "base/Types.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
// The world editor's numbers of the element kinds the editor uses.
enum EDITOR_ELEMENT_TYPE : Byte { EDITOR_ELEMENT_FOLDER = 1, EDITOR_ELEMENT_MATERIAL = 10 };

struct EditorElement {
  Byte type = 0;
  Byte removed = 0;
  Byte flag = 0;
  Byte removedInPath = 0;  // computed: removed of the element or of any ancestor
  Byte flagInPath = 0;     // computed: flag of the element and of every ancestor
  UID id{};
  UID parentId{};  // zero at the root
  Str name;
  Str fullName;  // computed: names from the root down to the element, joined by "\\"
  Str text;
};
}  // namespace XN
