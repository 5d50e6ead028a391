#pragma once
// Shell integration on a freedesktop.org desktop: file types, shortcuts and the user's special
// folders. The file type's registry values are written as the programs expect to find them
// (Registry.h); the desktop learns of the type from a desktop entry and a MIME package file under
// $XDG_DATA_HOME, and shortcuts are desktop entries. Paths given in the engine's form ('\' or
// '/') reach the files with '/'. Failure is reported by the result only. Main thread.
#include "base/Types.h"

namespace XN {
class Str;

// Registers the extension (a leading '.' is dropped) as opened by the application: false without
// writing anything when the extension, application or name is empty or the name begins with '.'.
// The identifier is name + "." + extension. Under RegLocalMachine "Software/Classes/":
//   <identifier>/shell/open/command/  "\"<application, '/' as '\'>\" \"%1\""  (required)
//   .<extension>/                     <identifier>                            (required)
//   <identifier>/                     <description>
//   <identifier>/DefaultIcon/         <icon, '/' as '\'>
// each written only when its text differs from what is there. Then the desktop entry
// "<identifier>.desktop" (under applications/, MimeType application/x-<identifier in lower
// case>, Exec the quoted application and %f) and the MIME package "<identifier>.xml" (under
// mime/packages/, glob "*.<extension>") are written when their text differs from the files'.
// In file names and the MIME type, characters other than letters, digits, '.', '_' and '-'
// become '_'. True when every required value and both files are in place (nothing written when
// all already were); a failed required write leaves earlier values in place.
Bool AssociateFileType(const Str &extension, const Str &application, const Str &name, const Str &description, const Str &icon);

// Writes path + ".desktop" (mode 0755): a desktop entry starting target, in target's parent
// folder, named by path's base name, with the description as its comment and the icon when
// given. False for an empty target or path, or when the file cannot be written.
Bool CreateShortcut(const Str &target, const Str &path, const Str &description, const Str &icon);

// The special folder of a kind, or empty:
//   1 desktop (XDG_DESKTOP_DIR, ~/Desktop), 2 program files (/opt), 3 and 4 the start menu
//   ($XDG_DATA_HOME/applications), 5 start-up programs ($XDG_CONFIG_HOME/autostart),
//   6 favourites (none: empty), 7 documents (XDG_DOCUMENTS_DIR, ~/Documents), 8 saved games
//   ($XDG_DATA_HOME, else documents + "/My Games"), 9 and 10 application data ($XDG_DATA_HOME),
//   11 application data of all users (/var/lib).
// In kelvor_editor kinds run 1..12: 1-6 as above, 7 OneDrive (none: empty), 8 documents,
// 9 saved games, 10 and 11 application data, 12 application data of all users.
Str SystemPath(Int kind);
}  // namespace XN
