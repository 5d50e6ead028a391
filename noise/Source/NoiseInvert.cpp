/*
 * Constructing an InvertModule only sets mType to MODULE_INVERT; no inversion happens here.
 */
#include "NoiseInvert.h"

namespace noise {
InvertModule::InvertModule() { mType = MODULE_INVERT; }
}  // namespace noise
