#pragma once
// The user's folders as the freedesktop.org base-directory and user-directory rules give them,
// as system paths (UTF-8, '/', no trailing separator). A variable that is unset, empty or not an
// absolute path counts as unset; without an absolute HOME every folder that needs it is empty.
// Any thread (they read the environment and user-dirs.dirs).
#include "string/Str8.h"

namespace XN {
// $HOME.
Str8 HomeFolder();
// $XDG_DATA_HOME, else ~/.local/share.
Str8 XdgDataHome();
// $XDG_CONFIG_HOME, else ~/.config.
Str8 XdgConfigHome();
// A user directory (name such as "XDG_DESKTOP_DIR") from the configuration folder's
// "user-dirs.dirs": "$HOME/..." or an absolute path in double quotes; else ~/fallback.
Str8 XdgUserDir(CChar8 *name, CChar8 *fallback);
}  // namespace XN
