#include "gui/Font.h"

#include "string/Accents.h"
#include "string/CharHelpers.h"

namespace XN {
void Font::removeAccents(Bool copy) {
  for (Int i = Elms(AccentTable) - 1; i >= 0; i--)
    replace(AccentTable[i].accented, Char8To16(AccentTable[i].base), copy);
}
}  // namespace XN
