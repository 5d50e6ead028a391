#pragma once
// The program-wide application object: the fields the base layer needs now (flags, language,
// the exit callback and the live-allocation counter). The application's lifecycle extends it.
#include "base/Types.h"

namespace XN {
struct Application {
  UInt flag = 0;        // application flags word, set by the program in InitPre
  Int language = 0;     // primary language id choosing between bilingual message texts
  void (*exit_callback)(CChar *text) = nullptr;  // last look at a fatal error's text

  // Memory blocks allocated and not freed. Static so that it is constant-initialised and
  // counts correctly even for allocations made by static initialisers before App exists.
  static inline constinit Int live_allocs = 0;

  constexpr Application() = default;
};
extern constinit Application App;
}  // namespace XN
