/*
 * Keeps the one registered table of embedded archives and loads it into whichever archive set is
 * in use.
 */
#include "application/EmbeddedPaks.h"

#include "services/ErrorExit.h"
#include "base/Installed.h"

namespace XN {
namespace {
// Constant initialisation matters here: a constructor in another source file may register the
// table before this file's dynamic initialisation would run.
constinit const EmbeddedPak *Table = nullptr;
constinit Int TableCount = 0;
constinit Installed<ArchiveSetCalls> Archives;
}  // namespace

EmbeddedPakTable::EmbeddedPakTable(const EmbeddedPak *paks, Int count) {
  Table = paks;
  TableCount = count;
}

Int EmbeddedPakCount() { return TableCount; }
const EmbeddedPak &EmbeddedPakAt(Int i) { return Table[i]; }

void ArchiveSetCallsSet(ArchiveSetCalls *calls) { Archives.use(calls); }
ArchiveSetCalls &ArchiveSetUsed() { return Archives.used(); }

void AddEmbeddedPaks() {
  // ErrorExit does not return, so the rebuild is reached only when every archive has loaded, or
  // when there are none.
  for (Int i = 0; i < TableCount; i++)
    if (!Archives.used().addMem(Table[i].data, Table[i].size)) ErrorExit(u"Can't load pak from memory");
  Archives.used().rebuild();
}
}  // namespace XN
