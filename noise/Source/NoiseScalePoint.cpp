/*
 * Supplies the source place that identifies this module's code.
 */
#include "NoiseScalePoint.h"

namespace noise {
SourcePlace ScalePointModule::Place() { return NOISE_AT("noise/Source/NoiseScalePoint"); }
}  // namespace noise
