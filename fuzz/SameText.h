#pragma once
// Texts compared case-sensitively, as the round-trip checks of the text loaders need.
#include "string/Str.h"
#include "string/TextCompare.h"

inline XN::Bool SameText(const XN::Str &a, const XN::Str &b) { return !XN::Compare(a, b, true); }
