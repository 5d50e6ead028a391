/*
 * Gathers the export files of a folder tree into ExportFiles, then deletes them. The walk hands
 * plain files to DeleteExportFile, which despite its name only lists those with a matching
 * extension. ClearExportSubfolder does the deleting, and empties the shared list before and after
 * so that no name from another walk is carried along.
 */
#include "ExportFiles.h"

#include "file/FileChange.h"
#include "file/FindFile.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"

using namespace XN;

namespace Editor {
Memc<Str> ExportFiles;

namespace {
WALK_RESULT CollectExportFile(FindFile &entry, Ptr) {
  if (entry.symbolicLink()) return WALK_SKIP;  // neither a linked folder nor a linked file
  if (entry.type == FILE_KIND_FILE) DeleteExportFile(entry.pathName());
  return WALK_ENTER;
}

// Whether the entry name of folder parent is a symbolic link.
Bool LinkedEntry(const Str &parent, const Str &name) {
  for (FindFile f(parent); f.next();)
    if (!Compare(f.name, name)) return f.symbolicLink();
  return false;
}
}  // namespace

void DeleteExportFile(const Str &name) {
  const Str ext = PathExtension(name);
  for (CChar8 *kind : {"jpg", "png", "gfx"})
    if (!Compare(ext, kind)) {
      ExportFiles.New() = name;
      return;
    }
}

void ClearExportFolder(const Str &folder) { FolderWalk(folder, CollectExportFile, nullptr); }

void ClearExportSubfolder(const Str &folder) {
  if (LinkedEntry(u"Data/", u"Export") || LinkedEntry(Str(ExportRoot), PathBaseName(folder))) return;
  ExportFiles.clear();
  ClearExportFolder(folder);
  // Deleting waits until the walk has ended, so no folder changes while it is being listed.
  for (Int i = ExportFiles.elms() - 1; i >= 0; i--) FileDelete(ExportFiles[i]);
  ExportFiles.clear();
}
}  // namespace Editor
