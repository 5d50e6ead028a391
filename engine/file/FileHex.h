#pragma once
// The hexadecimal text of a file's bytes, as TextHex writes memory (NumberText.h).
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
class File;

// Two upper-case digits per byte from the file's position to its end (reading them), after "0x"
// when prefix is set. A read that comes up short clears the file's ok state and ends the text
// there.
Str TextHex(File &file, Bool prefix = false);
}  // namespace XN
