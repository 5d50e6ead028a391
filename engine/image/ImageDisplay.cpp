/*
 * Defines the global display slot, with an init priority ordering its construction.
 */
#include "image/ImageDisplay.h"

#include "base/InitOrder.h"

namespace XN {
__attribute__((init_priority(InitImageDisplay))) Installed<ImageDisplay> ImageDisplays;
}  // namespace XN
