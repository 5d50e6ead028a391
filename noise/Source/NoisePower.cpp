/*
 * Marks a new power module with its type id at construction.
 */
#include "NoisePower.h"

namespace noise {
PowerModule::PowerModule() { mType = MODULE_POWER; }
}  // namespace noise
