/*
 * Tags the module as MODULE_ABSOLUTE, the number CreateModule builds it from.
 */
#include "NoiseAbsolute.h"

namespace noise {
AbsoluteModule::AbsoluteModule() { mType = MODULE_ABSOLUTE; }
}  // namespace noise
