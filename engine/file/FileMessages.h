#pragma once
// The messages of the stopping File opens, in the application's language.
#include "string/Str.h"

namespace XN {
enum FILE_MESSAGE : Byte {
  FILE_CANT_OPEN,    // "Can't open \"" + name + "\""
  FILE_CANT_CREATE,  // "Can't create \"" + name + "\""
  FILE_CANT_APPEND,  // "Can't append \"" + name + "\""
};
Str FileOpenMessage(FILE_MESSAGE message, const Str &name);
}  // namespace XN
