#pragma once
// The 54 triangle indices of a panel image's 20-vertex nine-slice mesh (gui/PanelImageMesh.h's
// order), for the hand-written GL loops that draw the same meshes as the engine.
#include "base/Types.h"

namespace XNBench {
inline constexpr XN::UShort PanelIndices[54] = {0,  1,  4,  1,  5,  4,  1,  2,  5,  2,  6,  5,  2,  3,  6,  3,  7,  6,
                                                10, 14, 16, 14, 17, 16, 14, 15, 17, 15, 18, 17, 15, 13, 18, 13, 19, 18,
                                                4,  8,  10, 8,  11, 10, 9,  7,  12, 7,  13, 12, 8,  9,  11, 9,  12, 11};
}  // namespace XNBench
