#pragma once
// The magics of the physics file forms: four ASCII letters read and written as one
// little-endian 32-bit value.
#include "base/Types.h"

namespace XN {
constexpr UInt PhysMagicPHSP = 0x50534850;  // "PHSP": one part
constexpr UInt PhysMagicPHSB = 0x42534850;  // "PHSB": one part, read only
constexpr UInt PhysMagicPHYS = 0x53594850;  // "PHYS": a body of parts
constexpr UInt PhysMagicPHSG = 0x47534850;  // "PHSG": a group of bodies
}  // namespace XN
