#pragma once
// Tests and splitting of the engine's path texts. '/' and '\' both separate folders; a path may
// begin with a drive ("C:"), a root separator or two backslashes (a network path), and a
// trailing separator marks a folder. Loaders and savers split paths with these, so their exact
// treatment of separators and roots decides which file a name reaches.
//
// Each splitting operation has a raw form over a 0-terminated text, whose result points into
// the path or into the caller's PathTemp, and a Str form without any length limit. A raw result
// that does not fit PathTemp comes back as the empty text, never shortened: a shortened path
// could name another, existing file.
#include "string/Str.h"

namespace XN {
constexpr Int PathTempSize = 1024;  // characters, the terminating 0 included
using PathTemp = Char[PathTempSize];

// Tests; a null text is false. A drive is a letter 'a'-'z' or 'A'-'Z' followed by ':'.
// Begins with a drive or with a separator.
Bool IsFullPath(CChar8 *path);
Bool IsFullPath(CChar *path);
inline Bool HasPathRoot(CChar8 *path) { return IsFullPath(path); }
inline Bool HasPathRoot(CChar *path) { return IsFullPath(path); }
// Begins with two backslashes.
Bool IsNetworkPath(CChar8 *path);
Bool IsNetworkPath(CChar *path);
// A drive alone or followed by one separator ("c:", "C:\"), a single separator, or the folder of
// one mounted volume: a separator, "Volumes" in any case, a separator and a non-empty name,
// optionally followed by one separator ("/Volumes/Disk/").
Bool IsDriveRoot(CChar8 *path);
Bool IsDriveRoot(CChar *path);

// The last component. A drive root is its own base name, without its trailing separator unless
// kept ("C:/" gives "C:", "/" gives ""). A trailing separator is stepped over and left out
// ("a/b/" gives "b"), or kept with keep_tail_slash ("b/"). Null for a null or empty path.
// The Str form keeps no separator and gives the empty text for null.
CChar *PathBaseName(CChar *path, Bool keep_tail_slash, PathTemp &temp);
Str PathBaseName(const Str &path);

// The extension of the last component (one trailing separator stepped over), without its
// point: what follows the last point, when no separator comes after it ("archive.tar.gz" gives
// "gz", "dir.ext/" "ext", ".hidden" "hidden"); null when there is none ("a.b/c").
CChar *PathExtension(CChar *path, PathTemp &temp);
Str PathExtension(const Str &path);

// The path without one trailing separator and without the extension of its last component.
CChar *PathNoExtension(CChar *path, PathTemp &temp);
Str PathNoExtension(const Str &path);

// The path without its last component (one trailing separator stepped over). Empty for a drive
// root, an empty or null path and a path of one component; a single separator for a component
// right under the root ("/abc" gives "/"). Otherwise the parent ends with its separator when
// mode is positive, or when mode is negative and the path ends with one; it ends without it
// when mode is 0, or when mode is negative and the path has none: "a/b/c" gives "a/b" and
// "a/b/c/" "a/b/" with mode -1, both "a/b/" with 1 and both "a/b" with 0.
// In kelvor_editor the start of a network path stays whole: the parent of "\\server" is "\\"
// in every mode, and "\\" followed by nothing but a separator has no parent (empty).
CChar *PathParent(CChar *path, Int mode, PathTemp &temp);
Str PathParent(const Str &path, Int mode = -1);

// The text before the first separator ("/a/b" gives ""); empty for a null path.
CChar *PathFirst(CChar *path, PathTemp &temp);
Str PathFirst(const Str &path);

// The text after the first separator ("/a/b" gives "a/b"); null when there is no separator, and
// for a null or empty path. The Str form gives the empty text for null.
CChar *PathAfterFirst(CChar *path);
Str PathAfterFirst(const Str &path);
}  // namespace XN
