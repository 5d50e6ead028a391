#pragma once
// Languages of the user interface, by Windows primary language identifier (the numbers the
// programs and their data use), and the user's language as the locale gives it.
#include "base/Types.h"

namespace XN {
enum LANGUAGE : Int {
  LANG_CHINESE = 4,
  LANG_ENGLISH = 9,
  LANG_POLISH = 21,
  LANG_PORTUGUESE = 22,
  LANG_RUSSIAN = 25,
};

// The language of a POSIX locale name (language[_territory][.codeset][@modifier]), by its
// language code; English for codes the table lacks, for "C", "POSIX", null and "".
Int LanguageForLocale(CChar8 *locale);
// The user's language as the environment gives it: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG (the order in which POSIX picks the language of messages).
Int UserLanguage();
}  // namespace XN
