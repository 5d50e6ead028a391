/*
 * Picks one of two given texts by comparing a language with the application's.
 */
#include "services/Language.h"

#include "services/ProcessCalls.h"
#include "string/Str.h"

namespace XN {
Str LanguageText(const Str &english, Int language, const Str &other) {
  return language == ProcessServices.used().language() ? other : english;
}
}  // namespace XN
