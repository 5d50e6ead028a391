#pragma once
// Message boxes of the window layer, shown outside the GUI: the fatal-error box and the leak
// report. The window layer installs the function that shows them. A box is shown only when
// there is a display to show it on: a box nobody can see would hold the program for ever
// (tests and servers run without one). Error boxes print their text to standard error as well,
// so the message is never lost.
#include "base/Types.h"

namespace XN {
class Str;

// Shows a topmost box without owner with a title and a text, with the error icon when error is
// set, and returns the box's result.
using MessageBoxFunc = Int (*)(CChar *title, CChar *text, Bool error);
// Installs the window layer's box (null removes it); returns the one installed before.
MessageBoxFunc SetSystemMessageBox(MessageBoxFunc show);

// A box can be seen: boxes are not switched off (XN_NO_MESSAGEBOX=1, or SDL_VIDEODRIVER
// "dummy" or "offscreen") and there is a display (DISPLAY or WAYLAND_DISPLAY is set).
Bool MessageBoxDisplay();

// Shows the box when there is a display and a box function; its result, else 0.
Int SystemMessageBox(const Str &title, const Str &text, Bool error);

// The title of error boxes in a language: "Błąd" (Polish), "Ошибка" (Russian), "Erro"
// (Portuguese), "错误" (Chinese), else "Error".
CChar *ErrorBoxTitle(Int language);

// Writes the text and a line feed to standard error and shows it in an error box titled in the
// application's language. Nothing for a null or empty text. Uses no heap, so the fatal paths
// can call it when memory is gone.
void ShowErrorBox(CChar *text);
}  // namespace XN
