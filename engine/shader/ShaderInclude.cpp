/*
 * Turns an include name into file bytes and the folder they came from. The folder returned by one
 * open is the parent for names inside that file, and it also joins folders_, which names without a
 * parent are searched in, so results depend on the order of calls.
 */
#include "shader/ShaderInclude.h"

#include "file/File.h"
#include "platform/PathForms.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
Str WithSlash(Str folder) {
  if (folder.length()) folder.tailSlash(true);
  return folder;
}

Bool ReadWhole(File &f, std::string &text) {
  Long size = f.left();
  // The 0x7FFFFFFF limit keeps the Int cast from overflowing; an empty file succeeds without a
  // read.
  if (size < 0 || size > 0x7FFFFFFF) return false;
  text.resize(size_t(size));
  return !size || f.get(text.data(), Int(size));
}
}  // namespace

Bool ShaderInclude::open(const Str &name, const Str *parent, std::string &text, Str &folder) {
  folder = PathParent(name, 0);
  File f;
  Bool opened = false;
  if (!IsFullPath(static_cast<CChar *>(name))) {
    if (parent) {
      folder = NormalizePath(WithSlash(*parent) + folder);
    } else {
      for (Int i = folders_.elms() - 1; i >= 0 && !opened; i--) {
        Str path = folders_[i] + name;
        if (f.readStd(path)) {
          opened = true;
          folder = PathParent(path, 0);
        }
      }
    }
  }
  if (!opened) opened = f.readStd(WithSlash(folder) + PathBaseName(name));
  if (!opened || !ReadWhole(f, text)) return false;
  folder = WithSlash(folder);
  for (const Str &known : folders_)
    if (!ComparePath(static_cast<CChar *>(known), static_cast<CChar *>(folder), false)) return true;
  folders_.add(folder);
  return true;
}
}  // namespace XN
