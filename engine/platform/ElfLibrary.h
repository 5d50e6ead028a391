#pragma once
// Checks bytes before the system loader is given them: they must be an ELF shared object of
// this process's kind (64-bit, little-endian, the host's machine), and its file header, every
// program header and section header, and every segment and section they describe must lie
// within the bytes. The loader maps segments straight from the file, so a table or segment
// reaching past the end would be read from beyond the data.
#include "base/Types.h"

namespace XN {
Bool ElfLibraryValid(CPtr data, Long size);
}  // namespace XN
