/*
 * Moves text between SDL's UTF-8 clipboard and the engine's UTF-16 Str, filtering characters when
 * fix is set.
 */
#include "platform/Clipboard.h"

#include <SDL2/SDL.h>

#include "memory/Memc.h"
#include "string/OsText.h"
#include "string/Str.h"
#include "string/Utf8.h"

namespace XN {
Str ClipGet(Bool fix) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return Str();
  Char8 *utf8 = SDL_GetClipboardText();
  Str text = FromUTF8(utf8);
  // SDL hands over ownership of the text, so it is freed here, after FromUTF8 has read it.
  SDL_free(utf8);
  if (fix) text.replace('\r', 0);
  return text;
}

Bool ClipSet(const Str &text, Bool fix) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  Str put;
  put.reserve(text.length());
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    if (!c && !fix) break;
    if (c && !(fix && c == '\r')) put += c;
  }
  // Whole surrogate pairs become one character, lone surrogates U+FFFD: at most 3 bytes a unit.
  Memc<Char8> utf8;
  // The extra byte holds the terminating zero, so an empty text still needs 1.
  utf8.setNum(3 * put.length() + 1);
  Utf16ToUtf8(put, utf8.data(), utf8.elms());
  return SDL_SetClipboardText(utf8.data()) == 0;
}
}  // namespace XN
