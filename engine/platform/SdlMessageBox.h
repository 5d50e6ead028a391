#pragma once
// The window layer's message box: SDL's simple message box, which needs neither a window nor
// an initialised video subsystem. It is the box SetSystemMessageBox installs at start-up.
#include "base/Types.h"

namespace XN {
// Shows the box, with the error icon when error is set, and waits until it is closed: 1 when
// it was shown, 0 when it could not be. The texts go to SDL as UTF-8 through buffers on the
// stack (the fatal paths show boxes when memory is gone); a text longer than its buffer is cut
// after its last whole character.
Int SdlMessageBox(CChar *title, CChar *text, Bool error);
}  // namespace XN
