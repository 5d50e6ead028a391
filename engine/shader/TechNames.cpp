#include "shader/TechNames.h"

#include <cstring>

namespace XN {
Str8 TechName(CChar8 *prefix, const Int *digits, Int count) {
  // The usual name, a short prefix and numbers 0..9, is put together in a local buffer and copied
  // once (materials choose their techniques by these names while meshes load and draw); others
  // are appended number by number in the integer text form.
  Char8 text[32];
  size_t length = std::strlen(prefix);
  Bool usual = length + size_t(count) < sizeof(text);
  for (Int i = 0; usual && i < count; i++) usual = UInt(digits[i]) < 10;
  if (usual) {
    std::memcpy(text, prefix, length);
    for (Int i = 0; i < count; i++) text[length++] = Char8('0' + digits[i]);
    text[length] = 0;
    return Str8(text);
  }
  Str8 name = prefix;
  for (Int i = 0; i < count; i++) name += digits[i];
  return name;
}

Str8 TechNameSimple(const Int (&digits)[11]) { return TechName("T", digits, 11); }
Str8 TechNameEarlyZ(const Int (&digits)[1]) { return TechName("T", digits, 1); }
Str8 TechNameDeferred(const Int (&digits)[12]) { return TechName("T", digits, 12); }
Str8 TechNameAmbient(const Int (&digits)[2]) { return TechName("T", digits, 2); }
Str8 TechNameTattoo(const Int (&digits)[2]) { return TechName("T", digits, 2); }
Str8 TechNameSetColor(const Int (&digits)[3]) { return TechName("T", digits, 3); }
Str8 TechNameBehind(const Int (&digits)[2]) { return TechName("T", digits, 2); }
Str8 TechNameFurBase(const Int (&digits)[2]) { return TechName("Base", digits, 2); }
Str8 TechNameFurSoft(const Int (&digits)[3]) { return TechName("Soft", digits, 3); }
Str8 TechNameBlend(const Int (&digits)[5]) { return TechName("T", digits, 5); }
Str8 TechNamePosition(const Int (&digits)[5]) { return TechName("T", digits, 5); }
Str8 TechNameBlendLight(const Int (&digits)[11]) { return TechName("T", digits, 11); }
Str8 TechNameForward(const Int (&digits)[20]) { return TechName("T", digits, 20); }
Str8 TechNameOverlay(const Int (&digits)[2]) { return TechName("T", digits, 2); }
}  // namespace XN
