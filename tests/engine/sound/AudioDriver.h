#pragma once
// SDL_AUDIODRIVER set to a value for the life of the object, then restored.
#include <cstdlib>
#include <string>

namespace XNTest {
struct AudioDriver {
  std::string old;
  bool had;
  explicit AudioDriver(const char *name) : had(std::getenv("SDL_AUDIODRIVER")) {
    if (had) old = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (had) setenv("SDL_AUDIODRIVER", old.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  AudioDriver(const AudioDriver &) = delete;
  AudioDriver &operator=(const AudioDriver &) = delete;
};
}  // namespace XNTest
