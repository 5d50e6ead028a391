/*
 * Simulates capture on the engine's clock: open admits a name or refuses it, and the stream it
 * returns works out from elapsed time how many bytes exist and hands out those not yet taken.
 * Streams hold a reference to their SoundNullCapture, so it must outlive them, and a later change
 * of gone reaches streams already open.
 */
#include "sound/SoundNullCapture.h"

#include <algorithm>

#include "services/Time.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
class NullCaptureStream : public SoundCaptureStream {
 public:
  NullCaptureStream(const SoundNullCapture &owner, const Str &name, Int block, Int frequency)
      : owner_(owner), name_(name), block_(block), frequency_(frequency), start_(Time.curTime()) {}
  Int read(Ptr data, Int size) override {
    // Truncating to whole frames before multiplying by block keeps partial frames out: 0.5 s at
    // 8000 Hz with 2-byte blocks is 4000 frames, 8000 bytes.
    const Long recorded = Long((Time.curTime() - start_) * frequency_) * block_;
    const Int n = Int(std::min<Long>(size, recorded - taken_));
    Byte *out = static_cast<Byte *>(data);
    for (Int i = 0; i < n; i++) out[i] = Byte(taken_ + i);
    taken_ += n;
    return n;
  }
  Bool lost() override { return name_.length() && !ComparePath(name_, owner_.gone, true); }

 private:
  const SoundNullCapture &owner_;
  Str name_;
  Int block_, frequency_;
  Dbl start_;
  Long taken_ = 0;
};
}  // namespace

void SoundNullCapture::devices(Memc<Str> &list) { list = names; }

SoundCaptureStream *SoundNullCapture::open(const Str &name, Int bits, Int channels, Int frequency) {
  // An empty name means the default device, which skips both checks.
  if (name.length()) {
    if (!ComparePath(name, gone, true)) return nullptr;
    Bool listed = false;
    for (const Str &n : names) listed |= !ComparePath(n, name, true);
    if (!listed) return nullptr;
  }
  opened++;
  return new NullCaptureStream(*this, name, bits / 8 * channels, frequency);
}
}  // namespace XN
