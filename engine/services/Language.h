#pragma once
// The choice between the two texts of a bilingual message, by the application's language. The
// languages and the user's language from the locale are in platform/UserLanguage.h.
#include "base/Types.h"
#include "platform/UserLanguage.h"

namespace XN {
class Str;

// other when language is the application's language, else english. Every bilingual message
// of the engine is built with it, with LANG_POLISH.
Str LanguageText(const Str &english, Int language, const Str &other);
}  // namespace XN
