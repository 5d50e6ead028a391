#pragma once
// Sets environment variables for the length of a scope and restores them afterwards (the time
// zone is read again when TZ changes).
#include <time.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace XNTest {
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const char *name, const char *value) { set(name, value); }
  ScopedEnvironment(const ScopedEnvironment &) = delete;
  ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) put(it->name.c_str(), it->had ? it->value.c_str() : nullptr);
  }

  // A null value removes the variable.
  void set(const char *name, const char *value) {
    const char *old = std::getenv(name);
    saved_.push_back({name, old ? old : "", old != nullptr});
    put(name, value);
  }

 private:
  static void put(const char *name, const char *value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
    if (std::string(name) == "TZ") tzset();
  }

  struct Saved {
    std::string name, value;
    bool had;
  };
  std::vector<Saved> saved_;
};
}  // namespace XNTest
