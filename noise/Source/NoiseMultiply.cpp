/*
 * Marks a new multiply module with its type id at construction.
 */
#include "NoiseMultiply.h"

namespace noise {
MultiplyModule::MultiplyModule() { mType = MODULE_MULTIPLY; }
}  // namespace noise
