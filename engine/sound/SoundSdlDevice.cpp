/*
 * Opens SDL's default output in the mixer's format and lets SDL's audio thread fetch frames
 * through Pull until close. SDL counts subsystem starts, so each successful one is matched by a
 * quit, either in close or when the device fails to open.
 */
#include "sound/SoundSdlDevice.h"

#include <SDL2/SDL.h>

#include "sound/SoundMixer.h"

namespace XN {
void SoundSdlDevice::Pull(void *mixer, Byte *stream, int len) {
  // A stereo 16-bit frame takes 4 bytes, so 4096 bytes ask for 1024 frames.
  static_cast<SoundMixer *>(mixer)->render(reinterpret_cast<Short *>(stream), len / 4);
}

Bool SoundSdlDevice::open(SoundMixer &mixer) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO)) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = mixer.rate();
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Pull;
  want.userdata = &mixer;
  // No changes allowed: SDL converts to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused; the callback starts running only after this.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundSdlDevice::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}  // namespace XN
