#include "platform/ConsoleProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "base/Fcntl.h"
#include "platform/CommandArgs.h"
#include "platform/PathSplit.h"
#include "platform/SpawnSupport.h"
#include "string/Concat.h"
#include "string/DataText.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "string/TextEdit.h"
#include "string/Utf8.h"

extern char **environ;

namespace XN {
namespace {
constexpr Int PipeChunk = 65536;
// Without process descriptors the reader looks at the child this often (milliseconds).
constexpr Int ChildCheckPeriod = 50;

void CloseFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The length of a UTF-8 sequence from its first byte; 0 for a byte that starts none.
Int SequenceLength(Byte b) { return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0; }

// How many bytes at the end of data begin a sequence that has not arrived whole (0 to 3).
Int IncompleteTail(const Memc<Byte> &data) {
  for (Int back = 1; back <= 3 && back <= data.elms(); back++) {
    Byte b = data[data.elms() - back];
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    Int length = SequenceLength(b);
    return length > back ? back : 0;
  }
  return 0;
}
}  // namespace

Bool ConsoleProcess::run(const Str &program, const Str &params, Bool, Bool raw) {
  del();
  if (!program.length()) return false;
  Str ext = PathExtension(program);
  Memc<Str8> argv;
  Str8 folder;
  if (!Compare(ext, u"bat") || !Compare(ext, u"cmd") || !Compare(ext, u"sh")) {
    argv.add("/bin/sh");
    argv.add("--");  // a name beginning with '-' is the script, not options of the shell
    argv.add(UTF8(PathBaseName(program)));
    folder = UnixPathUTF8(PathParent(program, 0));
  } else {
    argv.add(UnixPathUTF8(program));
  }
  Memc<Str> args;
  SplitCommandArgs(params, args);
  for (const Str &arg : args) argv.add(UTF8(arg));
  return start(argv, folder, raw);
}

Bool ConsoleProcess::runCommand(const Str &command, const Str &folder, Bool, Bool raw) {
  del();
  Memc<Str8> argv;
  argv.add("/bin/sh");
  argv.add("-c");
  argv.add(UTF8(Replace(command, '\r', 0)));
  return start(argv, UnixPathUTF8(folder), raw);
}

Bool ConsoleProcess::start(const Memc<Str8> &argv, const Str8 &folder, Bool raw) {
  ReapEnded();
  int out[2], in[2];
  if (pipe2(out, O_CLOEXEC)) return false;
  if (pipe2(in, O_CLOEXEC)) {
    ::close(out[0]), ::close(out[1]);
    return false;
  }
  Memc<Char8 *> pointers;
  SpawnPointers(argv, pointers);
  posix_spawn_file_actions_t actions;
  Bool ok = !posix_spawn_file_actions_init(&actions);
  if (ok) {
    ok = !posix_spawn_file_actions_adddup2(&actions, in[0], 0) && !posix_spawn_file_actions_adddup2(&actions, out[1], 1) &&
         !posix_spawn_file_actions_adddup2(&actions, out[1], 2) &&
         (!folder.length() || !posix_spawn_file_actions_addchdir_np(&actions, folder));
    pid_t pid = 0;
    ok = ok && !posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (ok) {
      SyncLocker locker(lock_);
      id_ = UInt(pid);
      raw_ = raw;
      reaped_ = out_ended_ = false;
      exit_code_ = -1;
    }
  }
  ::close(out[1]);
  ::close(in[0]);
  if (!ok) {
    ::close(out[0]);
    ::close(in[1]);
    return false;
  }
  out_ = out[0];
  in_ = in[1];
  pidfd_ = int(syscall(SYS_pidfd_open, pid_t(id_), 0));
  if (pipe2(wake_, O_CLOEXEC) || !thread_.create(ReaderBody, this)) {
    // No reader: the child is asked to end and forgotten.
    forget(SIGTERM, false);
    return false;
  }
  return true;
}

Bool ConsoleProcess::ReaderBody(Thread &thread) { return static_cast<ConsoleProcess *>(thread.user())->readStep(); }

// One wait of the reader: output is appended, the child's end is taken with the last of its
// output; false once the child has ended or a stop is asked for.
Bool ConsoleProcess::readStep() {
  pollfd fds[3] = {{out_ended_ ? -1 : out_, POLLIN, 0}, {pidfd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  int ready = poll(fds, 3, pidfd_ < 0 ? ChildCheckPeriod : -1);
  if (ready < 0 && errno != EINTR) return false;
  if (fds[2].revents) return false;
  Byte chunk[PipeChunk];
  if (!out_ended_ && fds[0].revents) {
    ssize_t got = read(out_, chunk, sizeof(chunk));
    if (got > 0) append(chunk, Int(got));
    else if (got == 0 || errno != EINTR) out_ended_ = true;
  }
  int status;
  if (waitpid(pid_t(id_), &status, WNOHANG) != pid_t(id_)) return true;
  // Ended: whatever it wrote before is in the pipe; take it all (a descendant that keeps the
  // pipe open does not hold the reader).
  fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
  for (ssize_t got; !out_ended_ && (got = read(out_, chunk, sizeof(chunk))) != 0;) {
    if (got > 0) append(chunk, Int(got));
    else if (errno != EINTR) break;
  }
  finish(status);
  return false;
}

void ConsoleProcess::append(const Byte *data, Int size) {
  SyncLocker locker(lock_);
  Int at = output_.addNum(size);
  if (raw_) {
    Copy(output_.data() + at, data, size);
    return;
  }
  Int kept = at;
  for (Int i = 0; i < size; i++)
    if (data[i] != '\r' && data[i]) output_[kept++] = data[i];
  output_.setNum(kept);
}

void ConsoleProcess::finish(int status) {
  SyncLocker locker(lock_);
  reaped_ = true;
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

Str ConsoleProcess::get() {
  SyncLocker locker(lock_);
  Str text;
  if (raw_) {
    // One character per byte, zero bytes too.
    Memc<Char> units;
    units.setNum(output_.elms());
    for (Int i = 0; i < units.elms(); i++) units[i] = output_[i];
    return DataToStr(units.data(), 2 * units.elms());
  }
  Int tail = IncompleteTail(output_);
  Memc<Char8> utf8;
  utf8.setNum(output_.elms() - tail + 1);
  Copy(utf8.data(), output_.data(), output_.elms() - tail);
  utf8.last() = 0;
  text = FromUTF8(utf8.data());
  Memc<Byte> held;
  held.setNum(tail);
  Copy(held.data(), output_.data() + output_.elms() - tail, tail);
  output_ = held;
  return text;
}

Int ConsoleProcess::exitCode() {
  SyncLocker locker(lock_);
  return exit_code_;
}

Bool ConsoleProcess::wait(Int time) { return !id_ || thread_.wait(time); }

void ConsoleProcess::close() {
  SyncLocker locker(lock_);
  if (id_ && !reaped_) ::kill(pid_t(id_), SIGTERM);
}

void ConsoleProcess::kill() {
  {
    SyncLocker locker(lock_);
    if (!id_) return;
    if (!reaped_) ::kill(pid_t(id_), SIGKILL);
  }
  thread_.wait();  // the reader ends once it has the status
  forget(0, true);
}

void ConsoleProcess::del() { forget(SIGTERM, false); }

void ConsoleProcess::forget(Int signal, Bool keep_exit_code) {
  if (!id_) {
    if (!keep_exit_code) exit_code_ = -1;
    return;
  }
  {
    SyncLocker locker(lock_);
    if (!reaped_ && signal) ::kill(pid_t(id_), signal);
  }
  if (wake_[1] >= 0) {
    Byte b = 1;
    ssize_t ignored = write(wake_[1], &b, 1);
    (void)ignored;
  }
  thread_.del();
  SyncLocker locker(lock_);
  if (!reaped_ && waitpid(pid_t(id_), nullptr, WNOHANG) == 0) ReapLater(Int(id_));
  CloseFd(out_);
  CloseFd(in_);
  CloseFd(pidfd_);
  CloseFd(wake_[0]);
  CloseFd(wake_[1]);
  output_.del();
  if (!keep_exit_code) exit_code_ = -1;
  raw_ = false;
  id_ = 0;
}
}  // namespace XN
