// A program on the engine's entry point for the tests of the application's whole life: its
// callbacks and the engine's calls to the services (recording fakes, RecordingServices) are
// written to standard output, one line each, as they happen. The command line picks the
// scenario, as blank-separated words:
//   frames=N     the state's update returns false in frame N (default 3)
//   nothing      the flag that makes start-up end at the create step
//   one, wait    the single-instance flags (end start-up / wait for the other instance)
//   other=PID    with wait: Init tells whether the process PID has ended
//   display=fail, init=fail   the display's create or Init fails
//   hold         the first update waits until standard input ends
//   serve        frames run (in the background too) until standard input ends (a minute at
//                most); data blocks received are written as "program data SIZE CRC32" and
//                raise requests from other instances as "program raise"
// The environment switches what must be known before the program starts: XN_SPINE_LOG=1 sets
// the log flag and shows the log on standard output; XN_SPINE_REFUSE_ARCHIVES=1 makes the
// archive set refuse the embedded archives.
#include <SDL2/SDL_events.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "application/Application.h"
#include "application/Channel.h"
#include "application/Console.h"
#include "services/Log.h"
#include "application/State.h"
#include "hash/CRC32.h"
#include "platform/ExecutablePath.h"
#include "platform/Process.h"
#include "string/Str8.h"
#include "string/Utf8.h"
#include "support/RecordingServices.h"

using namespace XN;

namespace {
XNTest::RecordingServices Services;
Int Frames = 3, Frame = 0;
Bool Hold = false, InitFails = false, Serve = false;
UInt Other = 0;

struct Switches {
  Switches() {
    Services.echo = true;
    if (CChar8 *log = std::getenv("XN_SPINE_LOG"); log && log[0] == '1') {
      LogFlag = true;
      LogName(Str());
      ConsoleShow(true);
    }
    if (CChar8 *refuse = std::getenv("XN_SPINE_REFUSE_ARCHIVES"); refuse && refuse[0] == '1')
      Services.archives_load = false;
  }
} SwitchesRead;

void Record(const std::string &line) { Services.record("program " + line); }

void Received(CPtr data, Int size, SysWindow) {
  Record("data " + std::to_string(size) + " " + std::to_string(CRC32Mem(data, size)));
}
int WatchRaise(void *, SDL_Event *event) {
  if (event->type == ChannelEventType() && event->user.code == CHANNEL_RAISE) Record("raise");
  return 1;
}
// Standard input has ended (waits at most 10 ms for it).
Bool InputEnded() {
  pollfd in{0, POLLIN, 0};
  if (poll(&in, 1, 10) <= 0) return false;
  char c;
  return read(0, &c, 1) <= 0;
}
}  // namespace

void InitPre() {
  Record("InitPre");
  Services.installDisplay();
  for (const std::string &archive : Services.archives) Record("archive " + archive);
  App.name(u"Spine");
  Str8 command = UTF8(App.cmd_line);
  std::istringstream words(command.length() ? std::string(command) : std::string());
  for (std::string word; words >> word;) {
    if (word.rfind("frames=", 0) == 0) Frames = std::stoi(word.substr(7));
    else if (word == "nothing") App.flag |= AppFlagBit(APP_CREATE_NOTHING);
    else if (word == "one") App.flag |= APP_ONE_INSTANCE;
    else if (word == "wait") App.flag |= APP_WAIT_FOR_OTHERS;
    else if (word.rfind("other=", 0) == 0) Other = UInt(std::stoul(word.substr(6)));
    else if (word == "display=fail") Services.create_result = false;
    else if (word == "init=fail") InitFails = true;
    else if (word == "hold") Hold = true;
    else if (word == "serve") Serve = true;
  }
  if (Serve) {
    App.flag |= APP_WORK_IN_BACKGROUND;
    App.receive_data = Received;
  }
}

bool Init() {
  Record("Init");
  // A process that has let go of its program (ending, or ended and not yet reaped) has no
  // executable any more: the start-up's search no longer sees it, so it counts as ended.
  if (Other) Record(ProcessWait(Other, 0) || !ProcessName(Other).length() ? "other ended" : "other running");
  if (Serve) SDL_AddEventWatch(WatchRaise, nullptr);
  return !InitFails;
}

void Shut() { Record("Shut"); }

namespace {
Bool Update() {
  if (Serve) return ++Frame < 6000 && !InputEnded();  // a minute at most, should the test fail
  Frame++;
  Record("update " + std::to_string(Frame));
  if (Hold && Frame == 1) {
    char c;
    while (read(0, &c, 1) > 0) {}
  }
  return Frame < Frames;
}
void Draw() {
  if (!Serve) Record("draw " + std::to_string(Frame));
}
}  // namespace

State StateMain = {Draw, Update, nullptr, nullptr};
