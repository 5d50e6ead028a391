#pragma once
// Archives carried inside the executable. The build embeds pak files into a program with
// xn_embed_paks (cmake/EmbedPaks.cmake), which generates one table that registers itself before
// the entry point; a program without one carries none. Pre-create adds each archive of the
// table, in its order, to the archive set from memory (no cipher) and then rebuilds the set's
// merged file table; an archive that does not load stops the program with "Can't load pak from
// memory".
//
// The archive set receives them through ArchiveSetCalls, which serve the global archive set
// Paks (file/PakSet.h) unless other calls are installed (tests record them). Main thread only.
#include "base/Types.h"

namespace XN {
struct EmbeddedPak {
  CChar8 *name;  // the file's name, for messages
  const Byte *data;
  Long size;
};

// Registers the program's table (the generated source does this; one table per program).
struct EmbeddedPakTable {
  EmbeddedPakTable(const EmbeddedPak *paks, Int count);
};
// The registered archives; none without a table.
Int EmbeddedPakCount();
const EmbeddedPak &EmbeddedPakAt(Int i);

struct ArchiveSetCalls {
  virtual ~ArchiveSetCalls() = default;
  // Adds the archive of the bytes (which stay valid while the program runs) without rebuilding;
  // false when they do not load as an archive.
  virtual Bool addMem(const Byte *data, Long size);
  // Rebuilds the merged table of every archive added.
  virtual void rebuild();
  // Removes every archive.
  virtual void del();
};
// Installs the calls (null: none again); the caller keeps them alive while installed.
void ArchiveSetCallsSet(ArchiveSetCalls *calls);
ArchiveSetCalls &ArchiveSetUsed();

// Pre-create's step: adds every embedded archive, then rebuilds the archive set.
void AddEmbeddedPaks();
}  // namespace XN
