// The application's start and end: pre-create, create with the single-instance test, delete.
#include <SDL2/SDL_video.h>
#include <unistd.h>

#include <clocale>

#include "application/Application.h"
#include "application/EmbeddedPaks.h"
#include "services/ErrorExit.h"
#include "application/ExitReport.h"
#include "cache/GlobalCaches.h"
#include "services/Language.h"
#include "services/Log.h"
#include "application/Monitors.h"
#include "application/PowerWatch.h"
#include "application/Program.h"
#include "application/SdlStart.h"
#include "application/State.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/InputDevices.h"
#include "memory/Memc.h"
#include "net/SocketStart.h"
#include "physics/Physics.h"
#include "platform/ExecutablePath.h"
#include "platform/PathSplit.h"
#include "platform/Process.h"
#include "sound/Sound.h"
#include "sound/SoundLibraries.h"
#include "string/PathFolders.h"
#include "string/Str8.h"
#include "world/WorldShell.h"

namespace XN {
namespace {
void DeleteCache(GLOBAL_CACHE id) {
  if (_Cache *cache = GlobalCacheObject(id)) cache->del();
}

// The executable's folder becomes the working directory: data paths are relative to it. On
// failure the working directory stays (relative data is then not found).
Bool EnterExecutableFolder() {
  Str folder = PathParent(App.exe_path, 0);
  return folder.length() && chdir(UnixPathUTF8(folder)) == 0;
}
}  // namespace

Bool Application::preCreate() {
  if (EditorBuild()) {
    // The user's locale for everything the C library formats, except numbers: the engine's
    // number texts and files always use a decimal point.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
  }
  SdlStart();
  PowerWatchStart();
  for (Int i = 0, displays = SDL_GetNumVideoDisplays(); i < displays; i++) Monitors.get(i);
  x = -1;
  y = 1;
  elevated = IsElevated();
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) desktop_size = {desktop.w, desktop.h};
  SDL_Rect work;
  if (SDL_GetDisplayUsableBounds(0, &work) == 0) work_area = RectFromSdl(work.x, work.y, work.w, work.h);
  Time.create();
  EnterExecutableFolder();
  InitSocket();
  AddEmbeddedPaks();
  SoundCallbacksSet();
  if (!EditorBuild()) SQLiteVFSRegister();
  FrameSyncThreadStart();
  return true;
}

Bool Application::create() {
  LogStep("InitPre");
  if (ProgramCalls.init_pre) ProgramCalls.init_pre();
  if (!testInstance()) return false;
  windowCreate();
  InitSound();
  if (!InputDevices.create())
    ErrorExit(LanguageText(u"Can't create DirectInput", LANG_POLISH, u"Nie można utworzyć DirectInput"));
  if (!D.create()) return false;
  LogStep("Init");
  return ProgramCalls.init && ProgramCalls.init();
}

Bool Application::testInstance() {
  if (flagged(APP_CREATE_NOTHING)) return false;
  if (!flagged(APP_ONE_INSTANCE) && !flagged(APP_WAIT_FOR_OTHERS)) return true;
  Memc<UInt> ids;
  ProcessList(ids);
  for (Int i = ids.elms() - 1; i >= 0; i--) {
    if (ids[i] == process_id || !StartsPath(ProcessName(ids[i]), exe_path)) continue;
    if (!flagged(APP_WAIT_FOR_OTHERS)) {
      if (SysWindow other = ProcessWindow(ids[i])) windowActivate(other);
      return false;
    }
    ProcessWait(ids[i]);
  }
  return true;
}

void Application::del() {
  if (!EditorBuild()) activation_armed = false;
  LogStep("ShutState");
  ShutState();
  LogStep("Shut");
  if (ProgramCalls.shut) ProgramCalls.shut();
  if (EditorBuild()) {
    // Made inactive as a deactivation does, without the program's callback.
    activation_armed = false;
    setActive(false);
  }
  WorldShell.del(false);
  DeleteCache(CACHE_OBJECT);
  Physics.del();
  D.del();
  ShutSound();
  SoundLibrariesShut();
  DeleteCache(CACHE_ENUM);
  DeleteCache(CACHE_ANIMATION);
  DeleteCache(CACHE_SKELETON);
  ArchiveSetUsed().del();
  ShutSocket();
  windowDel();
  InputDevices.del();
  PowerWatchStop();
  SdlStop();
  deleteSelf();
  closed = true;
  ListMemoryLeaks();
}
}  // namespace XN
