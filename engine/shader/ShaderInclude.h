#pragma once
// ShaderInclude: how the shader compiler finds the files that sources include.
//
// An include written in an included file is relative to that file's folder. One written in the
// top-level source (no parent) is looked for in the folders of the files opened so far in the
// same compile, the most recently added first, and else relative to the working directory (a
// relative name the disk lacks is then tried under DataPath, as File::readStd does). A full
// name (drive, or leading separator) is opened as it is. Every folder from which a file is
// opened joins the list, once (folders compare ignoring case). Folders are kept whole, however
// long, so nested includes always resolve against the right folder.
//
// One object per compile; not shared between threads.
#include <string>

#include "memory/Memc.h"
#include "string/Str.h"

namespace XN {
class ShaderInclude {
 public:
  // Opens the include name written in a file of folder parent (null: the top-level source).
  // True with the file's bytes in text and its folder (with a trailing separator, or empty) in
  // folder; false when no file opens.
  Bool open(const Str &name, const Str *parent, std::string &text, Str &folder);
  // The folders opened from so far, in the order they were added.
  const Memc<Str> &folders() const { return folders_; }

 private:
  Memc<Str> folders_;
};
}  // namespace XN
