#pragma once
// The GUI's default skin as the data tool writes it: the file named by the skin's identifier
// (the name the GUI requires it by) at the root of the data folder, naming the engine font
// "Gui/Font.font" and its text style "Gui/Text.txds", every colour its default.
#include "string/Str.h"

inline constexpr XN::CChar DefaultSkinName[] = u"bnalfqcmt064rc#g!0du3#w1";
