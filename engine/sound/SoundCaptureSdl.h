#pragma once
// Sound capture over SDL2: the capture devices SDL lists, each opened without a callback so
// that SDL queues what it records and the stream dequeues it (on the thread that polls).
#include "sound/SoundCapture.h"

namespace XN {
struct SoundCaptureSdl : SoundCaptureBackend {
  void devices(Memc<Str> &names) override;
  SoundCaptureStream *open(const Str &name, Int bits, Int channels, Int frequency) override;
};
}  // namespace XN
