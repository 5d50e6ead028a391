#pragma once
// The file dialog's rename: FileRename, except that it never replaces another entry. A new name
// that the disk already has (as spelled, or in another letter case that the engine's
// case-insensitive look-up would take) is refused with both entries kept, unless it is the
// entry being renamed itself (a change of letter case only). Caller's thread.
#include "string/Str.h"

namespace XN {
// False, with nothing changed, for an empty or missing source, a new name taken by another
// entry, or a rename the system refuses.
Bool WindowIORename(const Str &from, const Str &to);
}  // namespace XN
