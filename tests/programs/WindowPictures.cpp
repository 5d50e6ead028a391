/*
 * Takes a test program's settings from the application's command line and turns its window into a
 * PNG. SaveWindowPicture drives ReadWindow, which crops screen captures to the client area, and
 * exports the picture only once that has succeeded. App.cmd_line must be filled before the
 * arguments are read.
 */
#include "WindowPictures.h"

#include <SDL2/SDL_timer.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "application/Application.h"
#include "application/SysWindow.h"
#include "application/WindowCapture.h"
#include "file/PakSet.h"
#include "string/Str8.h"
#include "string/Utf8.h"

using namespace XN;

Str PakAndOutArguments(const char *program) {
  Str out;
  const Str8 command = UTF8(App.cmd_line);
  std::istringstream words(command.length() ? std::string(command) : std::string());
  // Words split at whitespace, so a path cannot contain a space; every pak= is added, while the
  // last out= wins.
  for (std::string word; words >> word;) {
    if (word.rfind("pak=", 0) == 0) Paks.add(FromUTF8(word.substr(4).c_str()));
    else if (word.rfind("out=", 0) == 0) out = FromUTF8(word.substr(4).c_str());
  }
  if (!out.length()) {
    std::fprintf(stderr, "usage: %s pak=ENGINE_PAK out=FOLDER\n", program);
    std::exit(2);
  }
  return out;
}

Bool ReadWindow(Image &picture) {
  WindowCapture capture;
  Image screen;
  std::vector<Color> last, now;
  for (Int i = 0; i < 40; i++) {
    SDL_Delay(50);
    const RectI client = WindowRect(true, OwnWindow());
    // A rejected try keeps the previous pixels. Passing means at least one pixel, so the first
    // good read never equals the empty list.
    if (!capture.capture(screen, SysWindow{}) || client.min.x < 0 || client.min.y < 0 || client.max.x > screen.size().x ||
        client.max.y > screen.size().y || client.max.x <= client.min.x || client.max.y <= client.min.y)
      continue;
    now.clear();
    for (Int y = client.min.y; y < client.max.y; y++)
      for (Int x = client.min.x; x < client.max.x; x++) now.push_back(screen.color(x, y));
    if (now != last) {
      last.swap(now);
      continue;
    }
    const Int w = client.max.x - client.min.x, h = client.max.y - client.min.y;
    if (!picture.createTry(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
    // Pixels lie row by row: with w = 640, (3, 2) is at 2 * 640 + 3 = 1283.
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) picture.setColor(x, y, last[size_t(y) * size_t(w) + size_t(x)]);
    return true;
  }
  return false;
}

Bool SaveWindowPicture(const Str &path, const char *program, const char *name) {
  Image picture;
  const char *error = !ReadWindow(picture) ? "the window was not read" : !picture.ExportPNG(path) ? "the file was not written" : nullptr;
  if (error) {
    std::fprintf(stderr, "%s: \"%s\" not saved: %s\n", program, name, error);
    return false;
  }
  std::printf("saved %s\n", name);
  // Piped output is normally buffered, so flushing lets a reader see the line at once.
  std::fflush(stdout);
  return true;
}
