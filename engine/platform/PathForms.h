#pragma once
// Paths rewritten as a whole: resolved "..", paths relative to a folder, and names made safe
// for the file system. Separators as in PathSplit.h: '/' and '\' alike.
#include "string/Str.h"

namespace XN {
// Resolves ".." components: each removes the name component before it ("a/b/../c" gives
// "a/c", "a/b/.." gives "a/"). A ".." stays as it is when there is no such name before it:
// at the start ("../x"), after the root ("/../a", "C:/../a", "\\server\..\a"), after another
// "..", after "." or after an empty component ("a//.."), so the result always names the same
// place as the path. Everything else is kept as written, "." components included.
Str NormalizePath(const Str &path);

// The path as seen from the folder base: the leading components both share (compared without
// case) are dropped and "..\" is put in front once per component left in base ("Data/Sounds"
// and "Data/Images/a.png" give "..\Images/a.png"). When either is a full path the path is
// returned unchanged if their first components differ ("C:" and "D:", a root and a name), or if
// base is empty.
Str RelativePath(const Str &base, const Str &path);

// The name without characters below 32 and without the nine characters " * / : < > ? \ |,
// with spaces trimmed from both ends; empty when nothing but points and spaces is left.
Str CleanFileName(const Str &name);
}  // namespace XN
