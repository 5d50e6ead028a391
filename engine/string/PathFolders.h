#pragma once
// Paths inside the engine: '/' and '\' both separate folders, names compare case-insensitively
// (by sort rank), and the engine joins parts with '\'. At the operating-system boundary paths
// become '/' and UTF-8.
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
constexpr Bool PathSeparator(Char c) { return c == '/' || c == '\\'; }

// Whether path lies in folder or is folder: 'a/b' and 'a\b' lie in 'a' and 'a/', 'a' lies in
// 'a/', but 'ab' does not lie in 'a'. An empty or null folder holds every path; a null path
// lies nowhere.
Bool StartsPath(CChar8 *path, CChar8 *folder);
Bool StartsPath(CChar *path, CChar *folder);

// The rest of path inside folder ('Data/Img/a.png' in 'data' gives 'Img/a.png'); null when
// path is the folder itself (one trailing folder separator ignored); path itself when it does
// not lie in folder or the match ends inside a name ('Database' in 'Data'), and for an empty
// or null folder. The Str form gives an empty text for null.
CChar8 *SkipStartPath(CChar8 *path, CChar8 *folder);
CChar *SkipStartPath(CChar *path, CChar *folder);
Str SkipStartPath(const Str &path, const Str &folder);
// The rest of path when it lies strictly inside folder and something follows the separator
// ('Data/x' in 'Data' gives 'x'); otherwise null ('Data/' in 'Data', 'Data' in 'Data', a null
// path, a null or empty folder).
CChar *SubPath(CChar *path, CChar *folder);

// Writes first, a '\' when it is needed and fits, then second into dest, which holds size
// characters; dest always ends with a 0. The separator is added only after a non-empty first
// part that does not end with one, and only when it leaves room for the terminator. Nothing
// happens for a null dest or size <= 0. Returns dest.
Char8 *MergePath(Char8 *dest, CChar8 *first, CChar8 *second, Int size);
Char *MergePath(Char *dest, CChar *first, CChar *second, Int size);

// A copy with every '\' replaced by '/'; and its UTF-8 form, for the operating system.
Str UnixPath(const Str &path);
Str8 UnixPathUTF8(const Str &path);
}  // namespace XN
