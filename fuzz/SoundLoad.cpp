// Saved sound handles over arbitrary bytes: a handle that loads refers to a sound whose values
// keep their limits and that saves and loads back the same; one that does not load is empty.
// No sound device: the records only sit in the sound core's list.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "file/File.h"
#include "sound/SoundHandle.h"
#include "sound/SoundVoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  SoundInitialised = true;
  {
    File f(data, Int(size));
    Sound s;
    if (!s.load(f)) {
      if (s.is()) std::abort();
    } else if (s.is()) {
      if (!(s.volume() >= 0 && s.volume() <= 1 && s.speed() >= 0 && s.range() >= 0 && std::isfinite(s.time()) &&
            std::fabs(s.time()) <= 1e7f))
        std::abort();
      File saved;
      saved.writeMem();
      Sound again;
      if (!s.save(saved) || !saved.pos(0) || !again.load(saved) || !again.is() || again.time() != s.time() ||
          again.volume() != s.volume() || again.speed() != s.speed() || again.pos() != s.pos() ||
          again.loop() != s.loop() || again.playing() != s.playing())
        std::abort();
    }
  }
  SyncLocker lock(SoundVoiceLock);
  SoundVoices.clear();
  SoundInitialised = false;
  return 0;
}
