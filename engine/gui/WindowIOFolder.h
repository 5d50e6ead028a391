#pragma once
// The rows of the file dialog (WindowIO): one folder read into WindowIOFile records. Hidden
// entries (a leading '.') are left out. Folders are listed, as type 4 when folders count as
// files and the name ends with a listed extension; files only when folders do not count as
// files, the dialog is not selecting a folder, and the name ends with a listed extension
// (case-insensitive; any name with an empty list). An empty folder path lists the drives ("/"
// alone here). Rows come in FindFile's order; a folder that cannot be read gives none. Names
// that are not UTF-8 on disk are listed as FindFile decodes them. Caller's thread.
#include "memory/Memc.h"
#include "memory/Mems.h"
#include "string/Str.h"

namespace XN {
enum WINDOWIO_FILE_TYPE : Int {
  WINDOWIO_DRIVE = 1,
  WINDOWIO_FOLDER = 2,
  WINDOWIO_FILE = 3,
  WINDOWIO_FOLDER_FILE = 4,  // a folder offered as a file
};

struct WindowIOFile {
  Int type = WINDOWIO_FILE;
  ULong size = 0;  // bytes of a file; 0 otherwise
  Str name;        // the base name; a drive's root without its trailing separator ("/" stays)
};

// The entries of folder into rows (cleared first). folders_as_files and select_folders as the
// dialog's settings; extensions carry their '.'.
void ReadWindowIOFolder(const Str &folder, const Mems<Str> &extensions, Bool folders_as_files, Bool select_folders,
                        Memc<WindowIOFile> &rows);
// The size column's text of a row: the size for a file (SizeText), "Unknown" for a folder
// offered as a file, nothing for drives and folders.
Str WindowIOSizeText(const WindowIOFile &row);
}  // namespace XN
