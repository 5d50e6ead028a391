#pragma once
// <fcntl.h> for the engine's sources: glibc defines LOCK_MAND, LOCK_READ, LOCK_WRITE and LOCK_RW
// there (flock's obsolete mandatory locks, unused here), which would replace the image lock
// modes of the same names in every source compiled after it in one unity batch.
#include <fcntl.h>
#undef LOCK_MAND
#undef LOCK_READ
#undef LOCK_WRITE
#undef LOCK_RW
