// AssociateFileType: the registry values, then the desktop entry and the MIME package.
#include <cstring>

#include "memory/Memc.h"
#include "platform/DesktopEntry.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SystemFiles.h"
#include "platform/XdgFolders.h"
#include "string/Concat.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "string/TextEdit.h"
#include "string/Utf8.h"
#include "string/XmlText.h"

namespace XN {
namespace {
// The identifier as it may appear in file names and MIME types.
Str8 AssociationFileId(const Str &id, Bool lower) {
  // Each character outside ASCII letters, digits, '.', '_' and '-' becomes one '_': "My App.txt"
  // gives "My_App.txt", or "my_app.txt" with lower. A '/' is replaced too, so the result stays a
  // single file name.
  Str8 out;
  for (Int i = 0; i < id.length(); i++) {
    Char c = id[i];
    if (lower && c >= 'A' && c <= 'Z') c = Char(c + 32);
    Bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    out += kept ? Char8(c) : '_';
  }
  return out;
}

// Writes the file when its text differs from the file's; false when it cannot be written.
Bool WriteWhenChanged(const Str8 &folder, const Str8 &name, const Str8 &text) {
  Str8 path = folder + "/" + name;
  Memc<Byte> old;
  // The lengths are compared first, so memcmp stays within both texts; it is skipped for an empty
  // file, whose data may be null.
  if (ReadSystemFile(path, old, 1 << 20) == SYSTEM_READ_OK && old.elms() == text.length() &&
      (!old.elms() || !std::memcmp(old.data(), static_cast<CChar8 *>(text), size_t(old.elms()))))
    return true;
  return MakeSystemFolders(folder, 0755) && ReplaceSystemFile(path, static_cast<CChar8 *>(text), text.length(), 0644);
}

Bool WriteDesktopFiles(const Str &extension, const Str &application, const Str &name, const Str &id, const Str &description,
                       const Str &icon) {
  Str8 data = XdgDataHome();
  if (!data.length()) return false;
  // Name "Paint" with extension "PNG" gives the files "Paint.PNG.desktop" and "Paint.PNG.xml", but
  // the type "application/x-paint.png".
  Str8 file_id = AssociationFileId(id, false), mime = Str8("application/x-") + AssociationFileId(id, true);
  Str8 entry = "[Desktop Entry]\nType=Application\n";
  entry += DesktopLine("Name", UTF8(name));
  entry += DesktopLine("Comment", UTF8(description));
  // %f is the field code the launcher replaces with the file. It is added after the quoting, which
  // would have doubled its '%'.
  entry += DesktopLine("Exec", DesktopExecArgument(UnixPathUTF8(application)) + " %f");
  entry += DesktopLine("Icon", UnixPathUTF8(icon));
  // MimeType is a list, in which each item ends with ';'. The type must be the one the package
  // below declares, or the glob would not lead to this entry.
  entry += DesktopLine("MimeType", mime + ";");
  entry += "NoDisplay=true\n";
  Str8 package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n  <mime-type type=\"";
  package += mime;
  package += "\">\n";
  if (description.length()) package += Str8("    <comment>") + UTF8(XmlEscape(description)) + "</comment>\n";
  package += Str8("    <glob pattern=\"*.") + UTF8(XmlEscape(extension)) + "\"/>\n  </mime-type>\n</mime-info>\n";
  // The package is written only after the entry has succeeded.
  return WriteWhenChanged(data + "/applications", file_id + ".desktop", entry) &&
         WriteWhenChanged(data + "/mime/packages", file_id + ".xml", package);
}
}  // namespace

Bool AssociateFileType(const Str &extension, const Str &application, const Str &name, const Str &description, const Str &icon) {
  Str ext = extension;
  if (ext[0] == '.') ext.remove(0, 1);
  // A name starting with '.' would put its class key among the extension keys and make the files
  // hidden ones.
  if (!ext.length() || !application.length() || !name.length() || name[0] == '.') return false;
  Str id = name + "." + ext;
  Str classes = u"Software/Classes/";
  Bool ok = true;
  // Writes the value unless it already holds the text; a failed required write fails the whole.
  auto put = [&ok](const Str &path, const Str &text, Bool required) {
    // ok only ever goes from true to false, so a later success cannot cover an earlier required
    // failure.
    if (Compare(RegGetString(RegLocalMachine, path), text, true) && !RegSetString(RegLocalMachine, path, text) && required) ok = false;
  };
  // The command comes before the extension's key, so a failure here does not leave the extension
  // pointing at a class without a command. "C:/App/x.exe" is stored as "C:\App\x.exe" "%1", quoted
  // because paths may hold blanks.
  put(classes + id + "/shell/open/command/", Str("\"") + Replace(application, '/', '\\') + "\" \"%1\"", true);
  if (ok) put(classes + "." + ext + "/", id, true);
  if (!ok) return false;
  // The description and icon are optional: a failed write of either leaves the result alone.
  put(classes + id + "/", description, false);
  put(classes + id + "/DefaultIcon/", Replace(icon, '/', '\\'), false);
  // A failure here makes the result false, but the registry values already written stay.
  return WriteDesktopFiles(ext, application, name, id, description, icon);
}
}  // namespace XN
