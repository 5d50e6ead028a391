#include "graphics/Renderer.h"

namespace XN {
void SetVariation(Int i) { Renderer.variationIndex = UInt(i - 1); }
}  // namespace XN
