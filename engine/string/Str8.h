#pragma once
// Str8: the 8-bit twin of Str, over bytes of the engine's 8-bit code page (see CodePages.h).
// Converting a Str to it turns characters the code page cannot hold into '?'.
#include "string/StrBase.h"

namespace XN {
class Str8 : public StrBase<Char8, Str8> {
 public:
  using StrBase::StrBase;
  using StrBase::operator=;
  Str8() = default;
};
}  // namespace XN
