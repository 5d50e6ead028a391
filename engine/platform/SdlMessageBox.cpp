/*
 * Converts both texts into fixed stack buffers and turns SDL's 0 for success into a result of 1.
 */
#include "platform/SdlMessageBox.h"

#include <SDL.h>

#include "string/OsText.h"

namespace XN {
Int SdlMessageBox(CChar *title, CChar *text, Bool error) {
  Char8 title8[1024], text8[16384];
  Utf16ToUtf8(title, title8, Elms(title8));
  Utf16ToUtf8(text, text8, Elms(text8));
  return SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : 0, title8, text8, nullptr) == 0;
}
}  // namespace XN
