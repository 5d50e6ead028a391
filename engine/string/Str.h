#pragma once
// Str: the engine's text, an owned, growable, zero-terminated array of 16-bit characters
// (UTF-16 units). Names, paths, messages and file contents are held in it. It owns its
// characters alone (copies copy them) and may be moved as raw bytes by the containers.
// Construction, assignment, access and the storage rules are those of StrBase.
#include "string/StrBase.h"

namespace XN {
class File;

class Str : public StrBase<Char, Str> {
 public:
  using StrBase::StrBase;
  using StrBase::operator=;
  Str() = default;

 private:
  friend Str CaseDown(const Str &s);
  friend Str CaseUp(const Str &s);
  friend Str TextHex(CPtr data, Int size, Bool prefix);
  friend Str TextHex(File &file, Bool prefix);
  friend Str DataToStr(CPtr data, Int size);
};
}  // namespace XN
