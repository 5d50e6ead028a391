// CreateShortcut as a desktop entry.
#include "platform/DesktopEntry.h"
#include "platform/PathSplit.h"
#include "platform/Shell.h"
#include "platform/SystemFiles.h"
#include "string/Concat.h"
#include "string/PathFolders.h"
#include "string/Utf8.h"

namespace XN {
// Builds the whole entry in memory and writes it with a single ReplaceSystemFile call. For the
// path "a/Game" the entry is named "Game" and the file is "a/Game.desktop".
Bool CreateShortcut(const Str &target, const Str &path, const Str &description, const Str &icon) {
  if (!target.length() || !path.length()) return false;
  Str8 entry = "[Desktop Entry]\nType=Application\n";
  entry += DesktopLine("Name", UTF8(PathBaseName(path)));
  entry += DesktopLine("Comment", UTF8(description));
  // The target is first put into its Exec argument form, and only then into the form of an entry
  // line.
  entry += DesktopLine("Exec", DesktopExecArgument(UnixPathUTF8(target)));
  entry += DesktopLine("Path", UnixPathUTF8(PathParent(target, -1)));
  entry += DesktopLine("Icon", UnixPathUTF8(icon));
  Str8 file = UnixPathUTF8(path) + ".desktop";
  return ReplaceSystemFile(file, static_cast<CChar8 *>(entry), entry.length(), 0755);
}
}  // namespace XN
