// A file row's "..." button and its owned file dialog.
#include "file/FileInfo.h"
#include "gui/Property.h"
#include "gui/Window.h"
#include "gui/WindowIO.h"
#include "platform/DataPath.h"
#include "platform/PathSplit.h"
#include "string/PathFolders.h"

namespace XN {
namespace {
Bool PropertyFolderExists(const Str &path) {
  FileInfo info;
  return path.length() && info.getDisk(path) && (info.type == FILE_KIND_FOLDER || info.type == FILE_KIND_DRIVE);
}
}  // namespace

void Property::Pressed(Ptr row) {
  Property &p = *static_cast<Property *>(row);
  if (!p.dialog) p.dialog = new WindowIO;
  WindowIO &io = *p.dialog;
  if (p.dialog_spent) io.del();
  p.dialog_spent = false;
  if (io.type == GO_NONE) {
    io.create(Str(), Str(), DataPath(), nullptr, nullptr, nullptr);
    io.io(Chosen, Chosen, &p);
    io.ext(p.file_ext, p.file_desc);
    const Str folder = PathParent(p.asText());
    if (PropertyFolderExists(folder)) io.path(Str(), folder);
    else if (PropertyFolderExists(DataPath() + folder)) io.path(Str(), DataPath() + folder);
  }
  io.levelSet(WindowLevel(p.button) + 1);
  io.load();
}

// The choice becomes the row's text, less a leading data folder; the dialog starts afresh on the
// next press (its contents are deleted then, not while it is still running this callback).
void Property::Chosen(const Str &path, Ptr row) {
  Property &p = *static_cast<Property *>(row);
  p.line.set(SkipStartPath(path, DataPath()));
  p.dialog_spent = true;
}
}  // namespace XN
