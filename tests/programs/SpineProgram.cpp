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
// The environment switches what must be known before the program starts: XN_SPINE_LOG=1 sets
// the log flag and shows the log on standard output; XN_SPINE_REFUSE_ARCHIVES=1 makes the
// archive set refuse the embedded archives.
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "application/Application.h"
#include "application/Console.h"
#include "application/Log.h"
#include "application/State.h"
#include "platform/ExecutablePath.h"
#include "platform/Process.h"
#include "string/Str8.h"
#include "string/Utf8.h"
#include "support/RecordingServices.h"

using namespace XN;

namespace {
XNTest::RecordingServices Services;
Int Frames = 3, Frame = 0;
Bool Hold = false, InitFails = false;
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
  }
}

bool Init() {
  Record("Init");
  // A process that has let go of its program (ending, or ended and not yet reaped) has no
  // executable any more: the start-up's search no longer sees it, so it counts as ended.
  if (Other) Record(ProcessWait(Other, 0) || !ProcessName(Other).length() ? "other ended" : "other running");
  return !InitFails;
}

void Shut() { Record("Shut"); }

namespace {
Bool Update() {
  Frame++;
  Record("update " + std::to_string(Frame));
  if (Hold && Frame == 1) {
    char c;
    while (read(0, &c, 1) > 0) {}
  }
  return Frame < Frames;
}
void Draw() { Record("draw " + std::to_string(Frame)); }
}  // namespace

State StateMain = {Draw, Update, nullptr, nullptr};
