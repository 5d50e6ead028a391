#pragma once
// The files of earlier exports that an export replaces. An export rewrites some of the folders
// under "Data/Export/" of the run folder (the program's own data): it clears only those, and
// only the files of the kinds the exports write ("jpg", "png", "gfx", any case); other files
// stay. Symbolic links are never followed nor deleted: a linked folder is not entered, a linked
// file is kept, and a folder reached through a linked "Data/Export" or export folder is not
// cleared at all, so nothing outside the program's own export folders is ever deleted.
//
// ExportFiles is the list the walk collects into; main thread only.
#include "memory/Memc.h"
#include "string/Str.h"

namespace Editor {
// The export folders under the run folder, with their trailing '/'.
inline constexpr char16_t ExportRoot[] = u"Data/Export/";
inline constexpr char16_t ExportHeightFolder[] = u"Data/Export/Height/";
inline constexpr char16_t ExportColorFolder[] = u"Data/Export/Color/";
inline constexpr char16_t ExportVolumeFolder[] = u"Data/Export/3D/";

extern XN::Memc<XN::Str> ExportFiles;

// Adds name to ExportFiles when its extension is "jpg", "png" or "gfx" (without regard to case).
void DeleteExportFile(const XN::Str &name);
// Adds the export files under folder (sub-folders too, linked ones not entered, linked files
// left out) to ExportFiles.
void ClearExportFolder(const XN::Str &folder);
// Deletes the export files in the export folder (one of the above, under ExportRoot), unless
// "Data/Export" or that folder is a symbolic link. A file that cannot be deleted stays.
void ClearExportSubfolder(const XN::Str &folder);
}  // namespace Editor
