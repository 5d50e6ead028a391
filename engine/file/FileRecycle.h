#pragma once
// The recycle bin: a file or folder moved into the user's home trash of the freedesktop.org
// trash layout, $XDG_DATA_HOME/Trash (~/.local/share/Trash when XDG_DATA_HOME is not set), where
// desktop file managers show it and can put it back. The entry goes to "files/NAME" and its
// origin and deletion time to "info/NAME.trashinfo"; NAME is the entry's name, or the name with
// " 2", " 3" ... when the trash already holds one.
//
// The home trash takes only entries on its own file system: others give false and stay where
// they are. Runs on the caller's thread; several processes may trash at once (the info file is
// created exclusively).
#include "string/Str.h"

namespace XN {
// Moves path (made full under the current directory) into the trash. quiet is accepted for
// callers of the engine's first platform, whose shell asked for confirmation without it; no
// question is ever asked here. False for an empty or missing path, or when the trash cannot
// take it.
Bool FileRecycle(const Str &path, Bool quiet);
}  // namespace XN
