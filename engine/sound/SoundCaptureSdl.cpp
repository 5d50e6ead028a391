/*
 * Lists and opens recording devices through SDL. Each successful start of the audio subsystem is
 * paired with one quit, as SDL counts them: devices quits before it returns, while open hands its
 * count to the stream, whose destructor gives it back.
 */
#include "sound/SoundCaptureSdl.h"

#include <SDL2/SDL.h>

#include "string/Utf8.h"

namespace XN {
namespace {
class SdlCaptureStream : public SoundCaptureStream {
 public:
  explicit SdlCaptureStream(SDL_AudioDeviceID device) : device_(device) {}
  // The device is closed before the subsystem it belongs to is let go.
  ~SdlCaptureStream() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Int read(Ptr data, Int size) override { return Int(SDL_DequeueAudio(device_, data, UInt(size))); }
  Bool lost() override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

 private:
  SDL_AudioDeviceID device_;
};
}  // namespace

void SoundCaptureSdl::devices(Memc<Str> &names) {
  names.clear();
  // SDL returns nonzero on failure; the list then stays empty and there is no count to give back.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO)) return;
  const int n = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < n; i++)
    if (const char *name = SDL_GetAudioDeviceName(i, 1)) names.add(FromUTF8(name));
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundCaptureStream *SoundCaptureSdl::open(const Str &name, Int bits, Int channels, Int frequency) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO)) return nullptr;
  SDL_AudioSpec want{}, have{};
  want.freq = frequency;
  want.format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
  want.channels = Byte(channels);
  want.samples = 1024;
  // No changes allowed: SDL converts whatever the device records to this format.
  const Str8 utf8 = UTF8(name);
  // The 1 asks for a recording device, and a null name for the default one. want has no callback,
  // which makes SDL queue the data for read.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(name.length() ? static_cast<const char *>(utf8) : nullptr, 1, &want, &have, 0);
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; nothing is recorded before this call.
  SDL_PauseAudioDevice(device, 0);
  return new SdlCaptureStream(device);
}
}  // namespace XN
