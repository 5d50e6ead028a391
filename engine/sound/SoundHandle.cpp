#include "sound/SoundHandle.h"

#include "sound/SoundVoice.h"

namespace XN {
Sound &Sound::del() {
  if (voice_ && SoundInitialised) voice_->release();
  voice_ = nullptr;
  return *this;
}

Sound &Sound::operator=(const Sound &src) {
  if (this == &src) return *this;
  SyncLocker lock(SoundVoiceLock);
  del();
  if (SoundInitialised && src.voice_ && !src.voice_->finished) {
    voice_ = &SoundVoices.New();
    voice_->copySettings(*src.voice_);
  }
  return *this;
}

Bool Sound::is() const { return voice_ && SoundInitialised && !voice_->finished; }
}  // namespace XN
