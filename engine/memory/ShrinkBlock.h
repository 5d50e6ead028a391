#pragma once
// Cutting a block of Alloc to its first bytes without moving them: for a caller that filled a
// block sized for the most it could need and learnt the size it needed only while filling.
#include "base/Types.h"

namespace XN {
// Keeps the first new_size bytes of data (a block of Alloc, new_size not above its size), the
// rest handed back to the heap; the block stays where it is when the heap can cut it in place
// (the C heap does for a smaller size), else its kept bytes move. A size <= 0 frees it (null).
void ShrinkBlock(Ptr &data, Int new_size);
}  // namespace XN
