/*
 * Finds the user's folders from environment variables, with defaults below HOME. An empty Str8
 * stands for "not known" throughout: AbsoluteVariable returns it for unusable values, UnderHome
 * passes it on, and the public functions test length() to choose the next source. XdgUserDir also
 * reads user-dirs.dirs, in the folder XdgConfigHome gives.
 */
#include "platform/XdgFolders.h"

#include <cstdlib>
#include <cstring>

#include "memory/Memc.h"
#include "platform/SystemFiles.h"

namespace XN {
namespace {
Str8 AbsoluteVariable(CChar8 *name) {
  CChar8 *value = std::getenv(name);
  return value && value[0] == '/' ? Str8(value) : Str8();
}

Str8 UnderHome(CChar8 *rest) {
  Str8 home = HomeFolder();
  if (!home.length()) return home;
  home += '/';
  home += rest;
  return home;
}

// The value of the line "name=..." in a user-dirs.dirs text (empty when absent or malformed).
Str8 UserDirValue(const Memc<Byte> &text, CChar8 *name) {
  Int name_length = Int(std::strlen(name));
  const Byte *c = text.data(), *end = c + text.elms();
  while (c < end) {
    const Byte *line = c;
    while (c < end && *c != '\n') c++;
    const Byte *line_end = c;
    if (c < end) c++;
    // The 3 stands for '=' and two quotes, so both index reads here stay within the line.
    if (line_end - line < name_length + 3 || std::memcmp(line, name, size_t(name_length)) || line[name_length] != '=' ||
        line[name_length + 1] != '"')
      continue;
    Str8 value;
    const Byte *v = line + name_length + 2;
    for (; v < line_end && *v != '"'; v++) {
      // A backslash makes the next character literal, so \" does not end the value.
      if (*v == '\\' && v + 1 < line_end) v++;
      value += Char8(*v);
    }
    if (v == line_end) continue;  // no closing quote
    if (!std::strncmp(value, "$HOME/", 6)) {
      Str8 home = HomeFolder();
      if (!home.length()) return Str8();
      // Skipping 5 characters keeps the slash: "$HOME/Music" under /home/u becomes /home/u/Music.
      home += static_cast<CChar8 *>(value) + 5;
      return home;
    }
    // The first well-formed line decides; a relative path there gives empty without trying later
    // lines.
    return value.length() && value[0] == '/' ? value : Str8();
  }
  return Str8();
}
}  // namespace

Str8 HomeFolder() { return AbsoluteVariable("HOME"); }

Str8 XdgDataHome() {
  Str8 set = AbsoluteVariable("XDG_DATA_HOME");
  return set.length() ? set : UnderHome(".local/share");
}

Str8 XdgConfigHome() {
  Str8 set = AbsoluteVariable("XDG_CONFIG_HOME");
  return set.length() ? set : UnderHome(".config");
}

Str8 XdgUserDir(CChar8 *name, CChar8 *fallback) {
  Str8 config = XdgConfigHome();
  if (config.length()) {
    config += "/user-dirs.dirs";
    Memc<Byte> text;
    if (ReadSystemFile(config, text, 1 << 20) == SYSTEM_READ_OK) {
      Str8 value = UserDirValue(text, name);
      if (value.length()) return value;
    }
  }
  return UnderHome(fallback);
}
}  // namespace XN
