/*
 * Picks the opening words by language, then adds the name and closing quote; both tables are
 * indexed by FILE_MESSAGE and must keep its order.
 */
#include "file/FileMessages.h"

#include "services/Language.h"
#include "string/Concat.h"

namespace XN {
Str FileOpenMessage(FILE_MESSAGE message, const Str &name) {
  static constexpr CChar8 *english[] = {"Can't open \"", "Can't create \"", "Can't append \""};
  static constexpr CChar *polish[] = {u"Nie można otworzyć \"", u"Nie można utworzyć \"", u"Nie można dopisać do \""};
  return LanguageText(english[message], LANG_POLISH, polish[message]) + name + "\"";
}
}  // namespace XN
