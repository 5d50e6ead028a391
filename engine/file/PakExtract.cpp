// Pak entries extracted to disk.
#include "file/FileChange.h"
#include "file/FileCopy.h"
#include "file/Pak.h"
#include "string/Concat.h"

namespace XN {
Bool Pak::extractEntry(const PakFile &entry, const Str &dest, CopyMode mode, Cipher *dest_cipher, CChar *suffix) const {
  if (entryIndex(&entry) < 0) return false;  // children are looked up in this archive's table
  // A removal marker counts as success: nothing is written and whatever stands at dest is left
  // alone.
  if (entry.flags & PAK_FILE_REMOVED) return true;
  // PakKindFlags gives a drive no folder flag, so having children is enough to be extracted as a
  // folder.
  if (entry.children_num || entry.flags & PAK_FILE_FOLDER) {
    FileInfo there;
    // A failed creation is accepted when dest is already a folder; a file in its place ends this
    // branch before any child.
    if (!FolderCreate(dest) && (!there.getDisk(dest) || there.type != FILE_KIND_FOLDER)) return false;
    Str folder = dest;
    folder.tailSlash(true);
    Bool ok = true;
    for (Int i = 0; i < entry.children_num; i++) {
      const PakFile &child = files_[entry.first_child + i];
      // The call stands left of && so that it runs even after a failure: if the second of three
      // children fails, the third is still extracted and the result is false.
      ok = extractEntry(child, folder + child.name, mode, dest_cipher, suffix) && ok;
    }
    return ok;
  }
  FileInfo info, there;
  // The copy modes are tested for files only, so existing folders are still descended into.
  if (mode == COPY_KEEP_EXISTING && FileExistsOnDisk(dest)) return true;
  if (mode == COPY_IF_DIFFERENT && there.getDisk(dest) && FileInfoEqual(info.fromArchiveEntry(entry), there)) return true;
  File f;
  if (!f.readEntry(entry, *this)) return false;
  if (suffix && suffix[0]) return SafeOverwrite(f, dest, &entry.modify_time_utc, dest_cipher, suffix, nullptr);
  return CopyToDisk(f, dest, dest_cipher, &entry.modify_time_utc);
}

Bool Pak::extract(const Str &name, const Str &dest, CopyMode mode, Cipher *dest_cipher, CChar *suffix) const {
  const PakFile *entry = find(name);
  return entry && extractEntry(*entry, dest, mode, dest_cipher, suffix);
}

Bool Pak::extractAll(const Str &dest, CopyMode mode, Cipher *dest_cipher) const {
  CreateFolders(dest);
  Str folder = dest;
  folder.tailSlash(true);
  Bool ok = true;
  // Roots occupy the first root_count_ places of the table, and deeper entries are reached through
  // their parents.
  for (Int i = 0; i < root_count_; i++) ok = extractEntry(files_[i], folder + files_[i].name, mode, dest_cipher) && ok;
  return ok;
}
}  // namespace XN
