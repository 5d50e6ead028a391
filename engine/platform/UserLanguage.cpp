/*
 * Turns the environment's locale setting into a language number: UserLanguage picks the variable,
 * LanguageForLocale cuts out its code and scans a constant table, and whatever matches nothing
 * becomes English.
 */
#include "platform/UserLanguage.h"

#include <cstdlib>
#include <initializer_list>

namespace XN {
namespace {
struct LocaleLanguage {
  char code[4];  // ISO 639 language code
  Int language;
};
constexpr LocaleLanguage Languages[] = {
    {"ar", 1},  {"bg", 2},  {"ca", 3},  {"zh", LANG_CHINESE}, {"cs", 5},  {"da", 6},
    {"de", 7},  {"el", 8},  {"en", LANG_ENGLISH},  {"es", 10}, {"fi", 11}, {"fr", 12},
    {"he", 13}, {"hu", 14}, {"is", 15}, {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19},
    {"nb", 20}, {"nn", 20}, {"no", 20}, {"pl", LANG_POLISH},  {"pt", LANG_PORTUGUESE},
    {"ro", 24}, {"ru", LANG_RUSSIAN},  {"hr", 26}, {"sr", 26}, {"bs", 26}, {"sk", 27},
    {"sq", 28}, {"sv", 29}, {"th", 30}, {"tr", 31}, {"ur", 32}, {"id", 33}, {"uk", 34},
    {"be", 35}, {"sl", 36}, {"et", 37}, {"lv", 38}, {"lt", 39}, {"fa", 41}, {"vi", 42},
    {"lb", 110},
};
}  // namespace

Int LanguageForLocale(CChar8 *locale) {
  if (!locale) return LANG_ENGLISH;
  Int length = 0;  // the language code ends at the territory, codeset or modifier
  // Counting up to 4 keeps an overlong code from matching, since no table code has four letters.
  while (length < 4 && locale[length] && locale[length] != '_' && locale[length] != '.' && locale[length] != '@')
    length++;
  for (const LocaleLanguage &l : Languages) {
    Int i = 0;
    while (i < length && l.code[i] == locale[i]) i++;
    // Both codes must end together: "e" stops before the 'n' of "en", and "eng" runs past it.
    if (i == length && !l.code[i]) return l.language;
  }
  return LANG_ENGLISH;
}

Int UserLanguage() {
  for (CChar8 *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    CChar8 *value = std::getenv(name);
    // The first non-empty variable decides alone: LC_ALL=C gives English even when LANG is de_DE.
    if (value && value[0]) return LanguageForLocale(value);
  }
  return LANG_ENGLISH;
}
}  // namespace XN
