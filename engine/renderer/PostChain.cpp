/*
 * Decides, without touching any renderer state, which post-process passes run, where each one
 * draws and which target types they use.
 */
#include "renderer/PostChain.h"

#include <cmath>

#include "graphics/ImageRTPtr.h"

namespace XN {
Int PostChainPlan(const PostChainState &s, PostStep (&steps)[4]) {
  const Bool on[4] = {s.eyeAdapt, s.bloom, s.motionBlur, s.depthOfField};
  // Counts the draws still to come, the composition included; the pass that brings it to 0 may
  // take the destination. Bloom and motion blur alone give 2, so motion blur gets it; with combine
  // it starts at 3 and neither does.
  Int left = s.keepResult ? 0 : Int(s.combine) + on[0] + on[1] + on[2] + on[3];
  Int count = 0;
  for (Int p = 0; p < 4; p++) {
    if (!on[p]) continue;
    // Only the first pass can find the destination in the colour buffer: each pass makes its
    // target the colour buffer.
    Bool into = left > 0 && --left == 0 && !(count == 0 && s.colorIsDestination);
    Int type = RT_RGB;
    if (p == POST_EYE_ADAPT && s.bloom) type = s.highPrecision ? RT_RGBA_F : RT_RGBA;
    steps[count++] = {POST_PASS(p), into, type};
  }
  return count;
}

Int ResolveTargetType(Bool alpha, Bool precision) {
  return alpha ? (precision ? RT_RGBA_F : RT_RGBA) : (precision ? RT_RGB_F : RT_RGB);
}

Int PostCopyTargetType(Bool bloom, Bool eye_adapt, Bool high_precision) {
  if (bloom) return high_precision ? RT_RGBA_F : RT_RGBA;
  return high_precision && eye_adapt ? RT_RGB_F : RT_RGB;
}

Bool BloomNeutral(Flt original, Flt scale, Flt contrast) {
  return std::abs(original - 1) <= 0.0002f && std::abs(scale) <= 0.0002f && std::abs(contrast - 1) <= 0.0002f;
}
}  // namespace XN
