// The file dialog's rows of one folder (WindowIOFolder.h).
#include "gui/WindowIOFolder.h"

#include "file/FindFile.h"
#include "gui/WindowIOPaths.h"

namespace XN {
void ReadWindowIOFolder(const Str &folder, const Mems<Str> &extensions, Bool folders_as_files, Bool select_folders,
                        Memc<WindowIOFile> &rows) {
  rows.clear();
  FindFile find;
  if (folder.length()) find.find(folder);
  else find.findDrives();
  while (find.next()) {
    if (find.attributes & FILE_ATTR_HIDDEN) continue;
    // Stays 0 for whatever is not to be listed, such as a drive of another kind than disk; those
    // entries are skipped below.
    Int type = 0;
    if (find.type == FILE_KIND_DRIVE) {
      if (find.drive_kind == DRIVE_KIND_DISK) type = WINDOWIO_DRIVE;
    } else if (find.type == FILE_KIND_FOLDER) {
      // The count is tested first because HasListedExtension is true for an empty list, which
      // would turn every folder into a file row that cannot be entered.
      type = folders_as_files && extensions.elms() && HasListedExtension(find.name, extensions) ? WINDOWIO_FOLDER_FILE
                                                                                            : WINDOWIO_FOLDER;
    } else if (!folders_as_files && !select_folders && HasListedExtension(find.name, extensions)) {
      type = WINDOWIO_FILE;
    }
    if (!type) continue;
    WindowIOFile &row = rows.New();
    row.type = type;
    row.size = type == WINDOWIO_FILE ? ULong(find.size) : 0;
    row.name = find.name;
    // enterFolder adds the separator again when the drive is opened, so the row shows the bare
    // name.
    if (type == WINDOWIO_DRIVE) row.name.tailSlash(false);
  }
}

Str WindowIOSizeText(const WindowIOFile &row) {
  if (row.type == WINDOWIO_FILE) return SizeText(row.size);
  if (row.type == WINDOWIO_FOLDER_FILE) return u"Unknown";
  return Str();
}
}  // namespace XN
