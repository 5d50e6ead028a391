/*
 * Tags the module as MODULE_ADDITION, the number CreateModule builds it from.
 */
#include "NoiseAddition.h"

namespace noise {
AdditionModule::AdditionModule() { mType = MODULE_ADDITION; }
}  // namespace noise
