/*
 * Looks up characters of the two built-in code pages and picks one of the pages from the locale
 * environment.
 */
#include "string/CodePages.h"

#include <cstdlib>
#include <initializer_list>

namespace XN {
Char CodePageChar(CodePage code_page, Byte b) {
  if (b < 0x80) return b;
  return (code_page == CodePage::Windows1250 ? CodePage1250High : CodePage1252High)[b - 0x80];
}

CodePage CodePageForLocale(CChar8 *locale) {
  // The character after "pl" must end the language part, so "pl_PL" matches but a longer language
  // name starting with "pl" does not.
  Bool polish = locale && locale[0] == 'p' && locale[1] == 'l' &&
                (locale[2] == 0 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
  return polish ? CodePage::Windows1250 : CodePage::Windows1252;
}

CodePage StartupCodePage() {
  for (CChar8 *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    CChar8 *value = std::getenv(name);
    // The first non-empty variable decides alone: LC_ALL=C hides LANG=pl_PL.
    if (value && value[0]) return CodePageForLocale(value);
  }
  return CodePage::Windows1252;
}
}  // namespace XN
