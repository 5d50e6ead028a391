/*
 * Every message box passes through ShowBox, the one place that tests for an installed box function
 * and a visible display, and that answers 0 without either. The function is held in an atomic
 * pointer and exchanged at run time. The display test reads the environment afresh for each box.
 */
#include "application/SystemMessageBox.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "application/Application.h"
#include "services/Language.h"
#include "string/OsText.h"
#include "string/Str.h"

namespace XN {
namespace {
constinit std::atomic<MessageBoxFunc> BoxFunc{nullptr};

Bool EnvIs(CChar8 *name, CChar8 *value) {
  CChar8 *set = std::getenv(name);
  return set && !std::strcmp(set, value);
}
Bool EnvSet(CChar8 *name) {
  CChar8 *set = std::getenv(name);
  return set && set[0];
}

Int ShowBox(CChar *title, CChar *text, Bool error) {
  // Loaded once into a local, so the pointer tested is the pointer called even when another thread
  // exchanges it in between.
  MessageBoxFunc show = BoxFunc.load();
  return show && MessageBoxDisplay() ? show(title, text, error) : 0;
}
}  // namespace

MessageBoxFunc SetSystemMessageBox(MessageBoxFunc show) { return BoxFunc.exchange(show); }

Bool MessageBoxDisplay() {
  if (EnvIs("XN_NO_MESSAGEBOX", "1") || EnvIs("SDL_VIDEODRIVER", "dummy") || EnvIs("SDL_VIDEODRIVER", "offscreen"))
    return false;
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

Int SystemMessageBox(const Str &title, const Str &text, Bool error) {
  CChar *t = title, *s = text;  // the box takes texts; empty ones have no storage
  return ShowBox(t ? t : u"", s ? s : u"", error);
}

CChar *ErrorBoxTitle(Int language) {
  switch (language) {
    case LANG_POLISH: return u"Błąd";
    case LANG_RUSSIAN: return u"Ошибка";
    case LANG_PORTUGUESE: return u"Erro";
    case LANG_CHINESE: return u"错误";
    default: return u"Error";
  }
}

void ShowErrorBox(CChar *text) {
  if (!text || !text[0]) return;
  // Standard error comes first, so the text is already out while the box blocks or when none is
  // shown.
  WriteToFd(STDERR_FILENO, text);
  WriteToFd(STDERR_FILENO, u"\n");
  ShowBox(ErrorBoxTitle(App.language), text, true);
}
}  // namespace XN
