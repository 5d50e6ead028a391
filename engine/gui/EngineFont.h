#pragma once
// The engine's own font, which the data tool renders at build time: "DejaVu Sans" at 32 pixels,
// grey, a soft shadow, L8A8 pages with mip maps; glyphs for printable ASCII, Latin-1 and the
// Polish letters. Its files are "Gui/Font.font" and the text style "Gui/Text.txds" naming it,
// under the run folder's "Data". Pure values; any thread.
#include "gui/FontCreate.h"

namespace XN {
FontCreateParams EngineFontParams();
// The characters of the engine font, in order: U+0021..U+007E, U+00A1..U+00FF, then "ąćęłńóśźż"
// and their capitals.
Str EngineFontChars();
}  // namespace XN
