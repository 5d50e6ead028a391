#pragma once
// What the places that start child processes share: the argument pointers posix_spawn takes, and
// the children nobody waits for any more, reaped once they have ended (so none stays a zombie for
// long). Any thread.
#include "base/Types.h"

namespace XN {
class Str8;
template <typename T> class Memc;

// Fills pointers with one pointer per text of argv ("" for an empty one) and a final null; they
// point into argv, which must outlive them.
void SpawnPointers(const Memc<Str8> &argv, Memc<Char8 *> &pointers);
// Remembers a child to reap later.
void ReapLater(Int pid);
// Reaps the remembered children that have ended.
void ReapEnded();
}  // namespace XN
