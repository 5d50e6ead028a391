/*
 * Marks a new maximum module with its type id at construction.
 */
#include "NoiseMaximum.h"

namespace noise {
MaximumModule::MaximumModule() { mType = MODULE_MAXIMUM; }
}  // namespace noise
