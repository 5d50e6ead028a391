#pragma once
// The plan of the renderer's post process (RendererClass::postProcess): which effect passes run,
// in the order eye adaptation, bloom, motion blur, depth of field, and what each one draws into;
// the render-target types of a resolve and of the copy that takes the back buffer's place before
// the passes; and the bloom settings that change nothing. Pure functions, any thread.
#include "base/Types.h"

namespace XN {
enum POST_PASS : Byte { POST_EYE_ADAPT, POST_BLOOM, POST_MOTION_BLUR, POST_DEPTH_OF_FIELD };

struct PostChainState {
  Bool eyeAdapt = false, bloom = false, motionBlur = false, depthOfField = false;
  // The scene is composed over a destination the colour buffer is not (after the passes).
  Bool combine = false;
  // Up-scaling, the get mode or stereo rendering: the result stays out of the destination.
  Bool keepResult = false;
  // The colour buffer the first pass reads is the destination itself.
  Bool colorIsDestination = false;
  Bool highPrecision = false;  // the colour buffer's
};

struct PostStep {
  POST_PASS pass;
  Bool intoDestination;  // else a pooled target of the colour's size, one sample, of rtType
  Int rtType;            // RENDER_TARGET_TYPE
};

// Fills steps with the passes that run, in order, and answers how many. The last of them (and of
// the composition, which counts as one more) draws into the destination unless keepResult, or
// unless it would read the destination; the others into pooled "RGB" targets, except eye
// adaptation followed by bloom, which keeps alpha ("RGBA_F" or "RGBA" by precision) for the
// glow.
Int PostChainPlan(const PostChainState &state, PostStep (&steps)[4]);
// A resolved copy: "RGBA_F" with alpha and precision, "RGBA" with alpha, "RGB_F" with precision,
// else "RGB".
Int ResolveTargetType(Bool alpha, Bool precision);
// The copy of the back buffer the passes read: "RGBA_F" or "RGBA" (by precision) for bloom,
// else "RGB_F" for eye adaptation of a high-precision colour, else "RGB".
Int PostCopyTargetType(Bool bloom, Bool eye_adapt, Bool high_precision);
// Whether the bloom settings leave a picture as it is: original 1, scale 0 and contrast 1, each
// within 0.0002.
Bool BloomNeutral(Flt original, Flt scale, Flt contrast);
}  // namespace XN
