#pragma once
// The path rules of the file dialog (WindowIO): its root and sub folders, the full name of a
// typed name, the extension rule, name parameters, the Up step and the size column's text.
// Paths are the engine's ('\' joins, '/' accepted); the disk is asked only by WindowIOFullName.
//
// A typed name never leaves the root: containment is decided on the path as the file system
// resolves it ('..' and symbolic links resolved, each name spelled as on disk, the part that
// does not exist yet taken as written) and compared exactly, so a case-variant spelling that is
// another folder ("data" beside "Data") or a link that points outside is refused like a name
// above the root. Main thread (the current directory is read).
#include "memory/Mems.h"
#include "string/Str.h"

namespace XN {
// The root folder: made absolute against the current directory when relative, ".." resolved,
// '\' separators and one trailing '\'; empty stays empty.
Str WindowIORoot(const Str &dir);
// The sub folder: as the root but not made absolute; one starting with the component ".." is
// emptied.
Str WindowIOSubPath(const Str &subdir);
// The typed name itself when it is a full path, else root + sub + typed, ".." resolved, '\'
// separators; empty when the root is not empty and the result does not lie in it (see above).
Str WindowIOFullName(const Str &root, const Str &sub, const Str &typed);
// Whether path lies in folder (or is it) as the file system resolves both.
Bool PathInsideOnDisk(const Str &path, const Str &folder);

// The path with the first extension appended by the rule: 0 never, 1 when it has no extension,
// 2 when it ends with none of the extensions (case-insensitive). Extensions carry their '.'; an
// empty list appends nothing.
Str WithExtension(const Str &path, const Mems<Str> &extensions, Int rule);
// Whether path ends with one of the extensions (case-insensitive); true for an empty list.
Bool HasListedExtension(const Str &path, const Mems<Str> &extensions);

// The full name split at its first '?': the path proper, and the parameters joined back as the
// load callback gets them: for each further '?'-separated part, '?' + the key (the text before
// its first '=') and, when the value (the text up to a second '=') is not empty, '=' + value.
Str SplitNameParams(const Str &full, Str &params);

// One folder up: the sub path without its last component (keeping the trailing '\'), the
// component in last. False, with nothing changed, when sub is empty or does not end with a
// separator.
Bool SubPathUp(Str &sub, Str &last);

// A file's size in whole kilobytes rounded up, digits grouped by threes with spaces: "1 025 KB".
Str SizeText(ULong bytes);
}  // namespace XN
