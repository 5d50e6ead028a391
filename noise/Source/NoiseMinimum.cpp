/*
 * Marks a new minimum module with its type id at construction.
 */
#include "NoiseMinimum.h"

namespace noise {
MinimumModule::MinimumModule() { mType = MODULE_MINIMUM; }
}  // namespace noise
