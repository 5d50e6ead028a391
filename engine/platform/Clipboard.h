#pragma once
// The system clipboard's text, through SDL (UTF-8 at the boundary, so SDL's video subsystem must
// run: without it nothing can be read or put). Main thread.
//
// Line ends: Linux programs end lines with a line feed alone. With the fix flag ClipSet drops
// carriage returns and zero characters but keeps plain line feeds (programs here would paste
// stray carriage returns), and ClipGet removes carriage returns. Without it ClipSet puts the text
// up to its first zero character, and ClipGet gives the clipboard's text as it is.
#include "base/Types.h"

namespace XN {
class Str;

// The clipboard's text: empty when it holds none or cannot be read. UTF-8 that is not valid
// gives '?' for each broken sequence; characters beyond U+FFFF become '?'.
Str ClipGet(Bool fix);
// Puts the text on the clipboard; an empty text empties it. False when the clipboard cannot be
// reached.
Bool ClipSet(const Str &text, Bool fix);
}  // namespace XN
