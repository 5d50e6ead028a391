#include "graphics/Display.h"

namespace XN {
Display D;

void ThreadEndGpuUse() {}
}  // namespace XN
