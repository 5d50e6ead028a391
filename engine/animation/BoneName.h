#pragma once
// The fixed 32-byte names of bones, points and animation events: a bounded copy of at most 31
// characters, always terminated and zero-padded.
#include "base/Types.h"

namespace XN {
constexpr Int BoneNameSize = 32;

// text cut to 31 characters into name, the rest zero; null empties it.
void SetBoneName(Char8 (&name)[BoneNameSize], CChar8 *text);
}  // namespace XN
