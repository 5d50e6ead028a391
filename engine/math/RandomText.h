#pragma once
// Random texts drawn from GlobalRandom. GlobalRandom is a fast generator whose whole sequence
// follows from 16 bytes of state: never use these texts as passwords, keys or tokens.
// Main thread, or wherever GlobalRandom is used (one thread at a time).
#include "string/Str8.h"

namespace XN {
// length characters of the alphabet made of, in this order, "a".."z" (letters), "0".."9"
// (digits) and the 31 specials "~!@#$%^&*()_-+=[]{};:,.<>?'\"/|\\"; each character is
// GlobalRandom.below(alphabet length). Empty for length <= 0 or an empty alphabet.
Str8 RandomText(Int length, Bool letters, Bool digits, Bool specials);
}  // namespace XN
