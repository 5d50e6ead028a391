#pragma once
// Changes of files and folders on disk: attributes, write times, creating, deleting and
// renaming. Every function returns true on success and shows no message; a recursive one goes
// on after a failed entry and returns the AND of all its steps.
//
// On this platform read-only is the owner's write bit and hidden a name that starts with '.'.
// As on the engine's first platform, a read-only file is never deleted or replaced by a rename
// (FileDelete and FileRename fail on it), and a rename replaces an existing file at once.
// Deletes never follow a symbolic link into another tree: a link to a folder is removed as a
// link. A name the disk lacks as spelled is looked up without regard to case (DiskPath.h); a new
// name is created as spelled.
//
// Everything runs on the caller's thread without locks.
#include "file/FileInfo.h"

namespace XN {
// Sets the read-only bit of a file or folder to that of bits (FILE_ATTR bits; other bits are
// ignored). Hidden follows from the name and cannot be set: the result is false when the
// hidden bit asked for differs from the name's. False for an empty or missing path.
Bool FileAttribSet(const Str &path, Byte bits);
// Sets the last write time (UTC) of a file or folder; false for an empty or missing path or a
// time that is not valid.
Bool FileTimeSet(const Str &path, const DateTime &time);

// One folder made or removed (removing needs it empty; a symbolic link to a folder is removed
// as a link).
Bool FolderCreate(const Str &path);
Bool FolderRemove(const Str &path);
// Makes every folder of the path, from the first: each prefix ending at a '/' or '\' that does
// not follow a ':' is made (failures ignored), then the whole path, whose result is returned,
// so an existing folder gives false. True for an empty path; false for a path of 1,024
// characters or more, after the folders whose separators lie in its first 1,024 characters.
Bool CreateFolders(const Str &path);

// Deletes one file (a symbolic link as a link); false for a folder, a missing or a read-only
// file.
Bool FileDelete(const Str &path);
// Removes everything in the folder, in listing order, folders depth first; true when every
// removal succeeded (also for an empty folder); false for an empty path.
Bool FolderEmpty(const Str &path);
// FolderEmpty, then the folder itself when that succeeded.
Bool FolderDelete(const Str &path);
// A folder through FolderDelete, a file through FileDelete; false for anything else.
Bool FileDeleteAny(const Str &path);

// Moves src to dest, replacing a file there. Both are made full under the current directory;
// the same path spelled the same does nothing and gives true, and a rename that changes only
// the letter case of the name is a real rename. A file moves to another file system by copy,
// flush and delete; a folder cannot. The destination's folder is flushed to the disk before
// success is reported.
Bool FileRename(const Str &src, const Str &dest);
}  // namespace XN
