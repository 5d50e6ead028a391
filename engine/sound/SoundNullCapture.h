#pragma once
// SoundNullCapture: capture devices without hardware, for tests. Each opened stream records
// frequency frames a second of the engine's clock (Time.curTime, which tests move by hand) from
// its opening, its bytes counting up from 0 (byte k of the stream is k & 255). Devices are
// listed by the names given (others do not open); a stream of a device marked gone reports itself
// lost.
#include "sound/SoundCapture.h"

namespace XN {
class SoundNullCapture : public SoundCaptureBackend {
 public:
  Memc<Str> names;  // the devices listed
  Str gone;         // a device unplugged: its streams are lost and it opens no more
  Int opened = 0;   // streams opened so far

  void devices(Memc<Str> &list) override;
  SoundCaptureStream *open(const Str &name, Int bits, Int channels, Int frequency) override;
};
}  // namespace XN
