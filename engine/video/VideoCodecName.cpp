/*
 * Turns a codec number into its name; VIDEO_NONE falls to the default.
 */
#include "video/VideoCodec.h"

namespace XN {
const char *VideoCodecName(Int kind) {
  switch (kind) {
    case VIDEO_THEORA: return "Theora";
    case VIDEO_VP9: return "VP9";
    default: return nullptr;
  }
}
}  // namespace XN
