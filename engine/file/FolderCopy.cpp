// Folder copies, mirrors and moves over FindFile listings.
#include "file/FolderCopy.h"

#include "file/FileChange.h"
#include "file/FindFile.h"
#include "file/FullPath.h"
#include "string/Concat.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

namespace XN {
// folder with a trailing '\' followed by name.
static Str ChildPath(const Str &folder, const Str &name) {
  Str path = folder;
  path.tailSlash(true);
  return path + name;
}

static Bool IsFile(FILE_KIND kind) { return kind == FILE_KIND_FILE || kind == FILE_KIND_ALT_FILE; }

// Copies on after a failure: each call stands before "&& ok", so it runs even when ok is already
// false, and one failure still makes the result false. Linked folders are passed over without
// counting as failures.
Bool FolderCopy(const Str &src, const Str &dest, CopyMode mode, Cipher *src_cipher, Cipher *dest_cipher) {
  if ((!dest.length() || !FileExistsOnDisk(dest)) && !CreateFolders(dest)) return false;
  Bool ok = true;
  for (FindFile find(src); find.next();) {
    Str to = ChildPath(dest, find.name);
    if (find.type == FILE_KIND_FOLDER) {
      if (!find.symbolicLink()) ok = FolderCopy(find.pathName(), to, mode, src_cipher, dest_cipher) && ok;
    } else if (IsFile(find.type)) {
      FileInfo there;
      there.getDisk(to);
      // In this mode a file whose info matches is skipped before FileCopy is called; the other
      // modes leave the decision to FileCopy.
      if (mode == COPY_IF_DIFFERENT && FileInfoEqual(find, there)) continue;
      ok = FileCopy(find.pathName(), to, mode, src_cipher, dest_cipher) && ok;
    }
  }
  return ok;
}

// Mirrors one folder level: src and dest end with a separator.
static Bool FolderReplaceTree(const Str &src, const Str &dest, CopyMode mode, Cipher *src_cipher, Cipher *dest_cipher) {
  Bool ok = true;
  // Entries of dest whose kind differs from the one in src go first, including those src lacks. If
  // dest has a folder "x" where src has a file "x", the folder must be gone before the file is
  // copied. Deleting during the loop does not disturb it, as the listing was read whole.
  for (FindFile find(dest); find.next();) {
    FileInfo counterpart;
    counterpart.getDisk(src + find.name);
    if (counterpart.type == find.type) continue;
    ok = (find.type == FILE_KIND_FOLDER ? FolderDelete(find.pathName()) : FileDelete(find.pathName())) && ok;
  }
  FolderCreate(dest);
  for (FindFile find(src); find.next();) {
    if (find.type == FILE_KIND_FOLDER) {
      // The added separators keep the rule that both paths end with one; names are joined to them
      // directly.
      if (!find.symbolicLink()) ok = FolderReplaceTree(find.pathName() + u"\\", dest + find.name + u"\\", mode, src_cipher, dest_cipher) && ok;
    } else {
      ok = FileCopy(find.pathName(), dest + find.name, mode, src_cipher, dest_cipher) && ok;
    }
  }
  return ok;
}

Bool FolderReplace(const Str &src, const Str &dest, CopyMode mode, Cipher *src_cipher, Cipher *dest_cipher) {
  Str from = MakeFullPath(src), to = MakeFullPath(dest);
  // Full paths without a tail separator let two spellings of one folder compare alike.
  from.tailSlash(false), to.tailSlash(false);
  // This has to come before the mirror, which starts by deleting. Nothing is touched here, and the
  // result is true only for the same path with the same cipher objects, where the content need not
  // change.
  if (StartsPath(to, from)) return !ComparePath(from, to, true) && src_cipher == dest_cipher;
  CreateFolders(to);
  return FolderReplaceTree(ChildPath(from, Str()), ChildPath(to, Str()), mode, src_cipher, dest_cipher);
}

// Merges into dest if it exists. Real folders are entered and moved entry by entry, while a linked
// folder is renamed itself, leaving its target's contents alone. Subfolders finish before their
// parent's FolderRemove, which is attempted even after a failed move.
static Bool FolderMoveTree(const Str &src, const Str &dest) {
  FolderCreate(dest);
  Bool ok = true;
  for (FindFile find(src); find.next();) {
    Str to = ChildPath(dest, find.name);
    if (find.type == FILE_KIND_FOLDER && !find.symbolicLink()) ok = FolderMoveTree(find.pathName(), to) && ok;
    else if (find.type == FILE_KIND_FOLDER || IsFile(find.type)) ok = FileRename(find.pathName(), to) && ok;
  }
  return FolderRemove(src) && ok;
}

Bool FolderMove(const Str &src, const Str &dest) {
  Str from = MakeFullPath(src), to = MakeFullPath(dest);
  from.tailSlash(false), to.tailSlash(false);
  if (StartsPath(to, from)) return !ComparePath(from, to, true);
  // A source that cannot be read and an empty one both list nothing, so both give false before
  // dest is created.
  FindFile any(from);
  if (!any.next()) return false;
  CreateFolders(to);
  return FolderMoveTree(from, to);
}
}  // namespace XN
