/*
 * Supplies the source place that identifies this module's code.
 */
#include "NoiseTranslatePoint.h"

namespace noise {
SourcePlace TranslatePointModule::Place() { return NOISE_AT("noise/Source/NoiseTranslatePoint"); }
}  // namespace noise
