/*
 * Builds an alphabet from the chosen groups, then draws each character from it independently.
 */
#include "math/RandomText.h"

#include "math/Random.h"

namespace XN {
Str8 RandomText(Int length, Bool letters, Bool digits, Bool specials) {
  Str8 alphabet, text;
  if (letters) alphabet += "abcdefghijklmnopqrstuvwxyz";
  if (digits) alphabet += "0123456789";
  if (specials) alphabet += "~!@#$%^&*()_-+=[]{};:,.<>?'\"/|\\";
  // Returning here draws nothing, so the sequence of GlobalRandom does not move.
  if (length <= 0 || !alphabet.length()) return text;
  text.reserve(length);
  for (Int i = 0; i < length; i++) text += alphabet[Int(GlobalRandom.below(UInt(alphabet.length())))];
  return text;
}
}  // namespace XN
