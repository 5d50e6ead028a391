#include "services/Log.h"

#include <unistd.h>

#include <atomic>

#include "services/ProcessCalls.h"
#include "file/FileChange.h"
#include "file/TextFile.h"
#include "thread/SyncLock.h"
#include "platform/DateTime.h"
#include "platform/Debugger.h"
#include "string/OsText.h"
#include "thread/ThreadId.h"
#include "string/NumberText.h"
#include "string/Str.h"

namespace XN {
namespace {
// Everything below is read and written under the lock.
SyncLock Lock;
constinit Bool ThreadIdPrefix = false, DatePrefix = false, TimePrefix = false, CurTimePrefix = false;
constinit Str Name;                // the log name once set
constinit Bool NameSet = false;    // until then it is "log.txt"
constinit std::atomic<LogClock> Clock{nullptr};

Str CurrentName() { return NameSet ? Name : Str(u"log.txt"); }

Str Prefixes() {
  Str prefix;
  NumberTemp temp;
  if (ThreadIdPrefix) {
    UInt id = GetThreadId();
    prefix += "ThreadID: ";
    prefix += id == ProcessServices.used().mainThreadId() ? "Main      (0x" : "Secondary (0x";
    prefix += TextHex(id, temp, 8);
    prefix += "), ";
  }
  if (DatePrefix || TimePrefix) {
    // "year-month-day hour:minute:second", or the part before or after its blank.
    Str now = DateTime().getLocal().asText(true);
    Int blank = 0;
    while (now[blank] != ' ') blank++;
    prefix += DatePrefix && TimePrefix ? "DateTime (" : DatePrefix ? "Date (" : "Time (";
    for (Int i = DatePrefix ? 0 : blank + 1; i < (TimePrefix ? now.length() : blank); i++) prefix += now[i];
    prefix += "), ";
  }
  if (CurTimePrefix) {
    LogClock clock = Clock.load();
    prefix += "CurTime (";
    prefix += TextDbl(clock ? clock() : 0, temp, 3);
    prefix += "), ";
  }
  return prefix;
}
}  // namespace

// Appends the text to the log file in the encoding the file has; a new file is UTF-16 with its
// mark. False when the file cannot be opened or written.
static Bool AppendLogFile(const Str &name, const Str &text) {
  TextFile file;
  if (!file.append(name, TEXT_UTF16)) return false;
  file.putText(text);
  return file.file.flushOK() && file.file.ok();
}

void LogWrite(const Str &text) {
  if (!text.length()) return;
  SyncLocker locker(Lock);
  Str line = Prefixes();
  line += text;
  DebugOutput(line);
  if (ProcessServices.used().consoleShown()) WriteToFd(STDOUT_FILENO, line);
  if (Str name = CurrentName(); name.length()) AppendLogFile(name, line);
}

void LogLine(const Str &text) {
  Str line(text, 1);
  line += '\n';
  LogWrite(line);
}

void LogConfig(Bool thread_id, Bool date, Bool time, Bool cur_time) {
  SyncLocker locker(Lock);
  ThreadIdPrefix = thread_id;
  DatePrefix = date;
  TimePrefix = time;
  CurTimePrefix = cur_time;
}

Str LogName() {
  SyncLocker locker(Lock);
  return CurrentName();
}

void LogName(const Str &name) {
  SyncLocker locker(Lock);
  Name = name;
  NameSet = true;
}

void LogFileDelete() {
  SyncLocker locker(Lock);
  if (Str name = CurrentName(); name.length()) FileDelete(name);
}

void LogStep(CChar8 *name) {
  if (LogFlag) LogLine(name);
}

LogClock SetLogClock(LogClock clock) { return Clock.exchange(clock); }
}  // namespace XN
