#pragma once
// ConsoleProcess (PipedProcess is the same class): a child program started with its standard
// output and standard error on one pipe and its standard input on another, whose output a
// reader thread collects while it runs; the caller takes the collected output with get.
//
// Nothing reaches a shell except runCommand's text, which is a shell command by design: run
// splits its parameter text into arguments by the Windows command-line rules (CommandArgs.h),
// and ".bat", ".cmd" and ".sh" scripts run through /bin/sh with the script as one argument
// after "--" (so a name beginning with '-' is no option) in its own folder. The reader waits with poll on the pipe and on the child's end, and takes the
// exit status with waitpid: the exit code, or 128 + the signal that ended the child.
//
// Text mode (not raw): carriage returns and zero bytes are dropped and the rest kept, and get
// returns the text that arrived since the previous get, decoded from UTF-8 (characters beyond
// U+FFFF as '?'), holding back an incomplete sequence of up to three bytes at the end until the
// rest arrives. Raw mode: get returns every byte received since the start, one character each.
//
// One caller thread uses an object; the reader thread shares it through the object's lock.
// Children the object forgets while they run get SIGTERM and are reaped once they have ended (at
// a later start of a child).
#include "memory/Memc.h"
#include "string/Str.h"
#include "thread/SyncLock.h"
#include "thread/Thread.h"

namespace XN {
class ConsoleProcess {
 public:
  ConsoleProcess() = default;
  ~ConsoleProcess() { del(); }
  ConsoleProcess(const ConsoleProcess &) = delete;
  ConsoleProcess &operator=(const ConsoleProcess &) = delete;

  // del, then starts the program (a path, or a name looked up on PATH) with the parameters;
  // true when it started. hidden is ignored (programs here decide about their own windows).
  Bool run(const Str &program, const Str &params = Str(), Bool hidden = false, Bool raw = false);
  // del, then runs the text with "/bin/sh -c" (carriage returns removed, so several lines run
  // one after another) in folder (the current one when empty).
  Bool runCommand(const Str &command, const Str &folder = Str(), Bool hidden = false, Bool raw = false);
  Str get();
  // Asks the child to end (SIGTERM).
  void close();
  // Ends the child (SIGKILL), waits until the reader has its status, then forgets it as del
  // does but keeps exitCode (128 + 9), so the kill never looks like success.
  void kill();
  // Asks a running child to end (SIGTERM), stops the reader thread and forgets the child: no
  // process, exitCode -1, empty output.
  void del();
  // Waits up to time milliseconds (negative: without limit) until the child has ended and its
  // output is collected; true then, or when there is no child.
  Bool wait(Int time = -1);

  Bool created() const { return id_ != 0; }
  Bool active() const { return id_ != 0 && thread_.active(); }
  Int exitCode();
  UInt id() const { return id_; }

 private:
  Bool start(const Memc<Str8> &argv, const Str8 &folder, Bool raw);
  void forget(Int signal, Bool keep_exit_code);
  Bool readStep();
  void append(const Byte *data, Int size);
  void finish(int status);
  static Bool ReaderBody(Thread &thread);

  SyncLock lock_;
  Thread thread_;
  Memc<Byte> output_;
  Int exit_code_ = -1;
  UInt id_ = 0;
  Bool raw_ = false, reaped_ = false, out_ended_ = false;
  int out_ = -1, in_ = -1, pidfd_ = -1, wake_[2] = {-1, -1};
};
using PipedProcess = ConsoleProcess;
}  // namespace XN
