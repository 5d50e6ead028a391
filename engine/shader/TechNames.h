#pragma once
// The technique names of the material shader files: a prefix ("T", or "Base" / "Soft" for fur)
// followed by the decimal text of each number, in order, without separators. One builder per
// file; the number of digits is fixed by the builder's array. Negative numbers print their
// sign (the choice never passes one).
//
// Pure functions; any thread.
#include "string/Str8.h"

namespace XN {
Str8 TechNameSimple(const Int (&digits)[11]);      // "Simple"
Str8 TechNameEarlyZ(const Int (&digits)[1]);       // "Early Z"
Str8 TechNameDeferred(const Int (&digits)[12]);    // "Deferred"
Str8 TechNameAmbient(const Int (&digits)[2]);      // "Ambient"
Str8 TechNameTattoo(const Int (&digits)[2]);       // "Tattoo"
Str8 TechNameSetColor(const Int (&digits)[3]);     // "Set Color"
Str8 TechNameBehind(const Int (&digits)[2]);       // "Behind"
Str8 TechNameFurBase(const Int (&digits)[2]);      // "Fur", prefix "Base"
Str8 TechNameFurSoft(const Int (&digits)[3]);      // "Fur", prefix "Soft"
Str8 TechNameBlend(const Int (&digits)[5]);        // "Blend"
Str8 TechNamePosition(const Int (&digits)[5]);     // "Position"
Str8 TechNameBlendLight(const Int (&digits)[11]);  // "Blend Light"
Str8 TechNameForward(const Int (&digits)[20]);     // "Forward"
Str8 TechNameOverlay(const Int (&digits)[2]);      // "Overlay"

// The prefix followed by count numbers: the builders' common form.
Str8 TechName(CChar8 *prefix, const Int *digits, Int count);
}  // namespace XN
