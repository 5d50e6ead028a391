/*
 * Maps a root and key to a folder and its "@values" file, then reads or replaces that file.
 * RegKeyPlaceOf has to succeed first, since loading and saving take their paths and modes from the
 * RegKeyPlace it fills. Loading keeps a missing file apart from a bad one, which lets a caller
 * create a new key without overwriting unreadable data.
 */
#include "platform/RegistryStore.h"

#include <cstdlib>

#include "platform/Registry.h"
#include "platform/RegistryFormat.h"
#include "platform/SystemFiles.h"
#include "platform/XdgFolders.h"
#include "string/CharHelpers.h"
#include "string/PathFolders.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr CChar8 RegRootNames[][8] = {"classes", "user", "machine", "users"};
constexpr Int RegNameBytesLimit = 255;
// A store file larger than the values could ever make is refused before it is read.
constexpr Long RegFileLimit = 64ll << 20;

Bool RegRootFolder(Int root, RegKeyPlace &place) {
  CChar8 *dir = std::getenv("XN_REGISTRY_DIR");
  // An empty variable counts as unset. When it is set it also covers the machine root, which then
  // keeps the default private modes.
  if (dir && dir[0]) {
    place.folder = dir;
  } else if (root == RegLocalMachine) {
    // Returns early because this folder gets no root name appended. The wider modes let every user
    // read machine values.
    place.folder = "/etc/xdg/kelvor/registry";
    place.folder_mode = 0755;
    place.file_mode = 0644;
    return true;
  } else {
    place.folder = XdgConfigHome();
    if (!place.folder.length()) return false;
    place.folder += "/kelvor/registry";
  }
  place.folder += '/';
  place.folder += RegRootNames[root];
  return true;
}

// Appends one key name in its folder form; false when it is empty or too long.
Bool RegAppendName(Str8 &out, const Str &name) {
  if (!name.length()) return false;
  Str8 bytes = UTF8(CaseDown(name));
  Int written = 0;
  for (Int i = 0; i < bytes.length(); i++) {
    Byte b = Byte(bytes[i]);
    // "My App" becomes "my%20app" and ".." becomes "%2E.". Since '@' is escaped too, no key folder
    // can be named "@values" and clash with a store file.
    Bool plain = (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' || b == '-' || (b == '.' && i);
    written += plain ? 1 : 3;
    if (written > RegNameBytesLimit) return false;
    if (plain) {
      out += Char8(b);
    } else {
      constexpr CChar8 digits[] = "0123456789ABCDEF";
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  }
  return true;
}
}  // namespace

Bool RegKeyPlaceOf(Int root, const Str &key, RegKeyPlace &place) {
  place = RegKeyPlace();
  // The root range is checked before RegRootFolder, which uses root as an array index.
  if (root < 0 || root > 3 || key.length() > RegKeyLimit || !RegRootFolder(root, place)) return false;
  if (key.length()) {
    Str name;
    // Running to length inclusive closes the last name. A leading, doubled or trailing separator
    // leaves an empty name, which RegAppendName refuses.
    for (Int i = 0; i <= key.length(); i++) {
      if (i < key.length() && !PathSeparator(key[i])) {
        name += key[i];
        continue;
      }
      place.folder += '/';
      if (!RegAppendName(place.folder, name)) return false;
      name.clear();
    }
  }
  place.file = place.folder;
  place.file += "/@values";
  return true;
}

REG_LOAD RegLoadKey(const RegKeyPlace &place, Memc<RegStoredValue> &values) {
  values.clear();
  Memc<Byte> text;
  switch (ReadSystemFile(place.file, text, RegFileLimit)) {
    case SYSTEM_READ_MISSING: return REG_LOAD_MISSING;
    case SYSTEM_READ_FAILED: return REG_LOAD_BAD;
    case SYSTEM_READ_OK: break;
  }
  return RegKeyParse(text, values) ? REG_LOAD_OK : REG_LOAD_BAD;
}

Bool RegSaveKey(const RegKeyPlace &place, const Memc<RegStoredValue> &values) {
  if (!MakeSystemFolders(place.folder, place.folder_mode)) return false;
  Str8 text = RegKeyText(values);
  return ReplaceSystemFile(place.file, static_cast<CChar8 *>(text), text.length(), place.file_mode);
}
}  // namespace XN
