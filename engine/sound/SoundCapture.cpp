/*
 * Keeps the pointer to the capture back-end in use, which is never null because installing null
 * selects the SDL2 one.
 */
#include "sound/SoundCapture.h"

#include "sound/SoundCaptureSdl.h"

namespace XN {
namespace {
SoundCaptureSdl DefaultCapture;
SoundCaptureBackend *CaptureBackend = &DefaultCapture;
}  // namespace

void SoundCaptureUse(SoundCaptureBackend *backend) { CaptureBackend = backend ? backend : &DefaultCapture; }
SoundCaptureBackend &SoundCaptureUsed() { return *CaptureBackend; }
}  // namespace XN
