// Plays a sound file through the sound core and SDL's output device (SDL_AUDIODRIVER chooses
// the driver; the tests use "disk", which writes what it plays to SDL_DISKAUDIOFILE): half a
// second at volume 0.5, a pause of half a second, then the rest until the sound ends.
//
//   xn_sound_tone FILE
//
// Exit status 0 when the sound played to its end, 2 for a missing argument, 3 without a sound
// device, 4 when the sound did not end within 10 seconds.
#include <chrono>
#include <thread>

#include "services/Time.h"
#include "sound/Sound.h"
#include "sound/SoundHandle.h"

namespace {
// Waits seconds of wall time, waking the sound thread as a frame would.
void Wait(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    XN::SoundThreadWake();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
}  // namespace

int main(int argc, char **argv) {
  using namespace XN;
  if (argc < 2) return 2;
  Time.create();
  SoundCallbacksSet();
  if (!InitSound()) return 3;
  int status = 4;
  {
    Sound sound;
    sound.create(Str(argv[1]), false, 0.5f);
    sound.play();
    Wait(0.5);
    sound.pause();
    Wait(0.5);
    sound.play();
    for (int i = 0; i < 1000 && sound.is(); i++) Wait(0.01);
    if (!sound.is()) status = 0;
    Wait(0.2);  // the device plays out its last buffers
  }
  ShutSound();
  return status;
}
