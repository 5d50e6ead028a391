#pragma once
// Texture file names stored inside model files, found on this machine. Models carry the names
// their authors' tools wrote: full Windows paths ("C:\Art\wood.png"), paths relative to the model
// ("..\tex\wood.png"), either separator, and letter case that only a case-insensitive file
// system forgives. The search tries what the name most likely meant and keeps the first file
// that exists.
#include "string/Str.h"

namespace XN {
// Replaces path by a file that exists, when one is found; folder is the model's folder and
// ends with a separator ('/' or '\'). In order:
//   1. an empty path, or one that exists on disk as it is, is left unchanged;
//   2. a path that is not full (IsFullPath): folder + path with its ".." resolved;
//   3. folder + the path's last component.
// A name found by 2 or 3 is given as the disk spells it ('/' separators, the letter case of the
// entries, which are matched without regard to case); when neither exists path is unchanged.
void ResolveTexturePath(Str &path, const Str &folder);
}  // namespace XN
