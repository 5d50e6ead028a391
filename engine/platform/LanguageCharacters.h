#pragma once
// The letters a language needs beyond basic Latin, for building fonts: German, Greek, French,
// Polish, Portuguese and Russian as lists of letters, Chinese, Japanese and Korean as ranges of
// characters. Any thread.
#include "base/Types.h"

namespace XN {
class Str;

// The letters of a language (Windows primary identifier: 4 Chinese, 7 German, 8 Greek, 12 French,
// 17 Japanese, 18 Korean, 21 Polish, 22 Portuguese, 25 Russian); empty for every other.
Str LanguageCharacters(Int language);
}  // namespace XN
