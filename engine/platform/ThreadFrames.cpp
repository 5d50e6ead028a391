#include "platform/ThreadFrames.h"

#include <execinfo.h>
#include <semaphore.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>

#include "memory/Memc.h"

namespace XN {
namespace {
// What the handler hands over; written only by the handler that took the open request.
void *Frames[OtherThreadFramesMax];
Int Count = 0;
void *Interrupted = nullptr;
sem_t Answered;
// The serial number of the open request, 0 while there is none. A handler takes the request by
// swapping it for 0, so a late answer to a withdrawn request writes nothing.
std::atomic<Int> Open{0};
std::mutex OneRequest;
constexpr Int AnswerSeconds = 2;

void OnSignal(int, siginfo_t *info, void *context) {
  Int serial = info->si_value.sival_int;
  if (info->si_code != SI_QUEUE || info->si_pid != getpid() || !serial || !Open.compare_exchange_strong(serial, 0)) return;
  int saved = errno;
  Count = backtrace(Frames, OtherThreadFramesMax);
  Interrupted = reinterpret_cast<void *>(static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_RIP]);
  sem_post(&Answered);
  errno = saved;
}

void Install() {
  // The first backtrace loads the unwinder library: done here, never inside the handler.
  void *warm;
  backtrace(&warm, 1);
  sem_init(&Answered, 0, 0);
  struct sigaction action = {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(OtherThreadSignal(), &action, nullptr);
}

// Waits for the handler's answer; false when none came in time and the request was withdrawn.
Bool AwaitAnswer(Int serial) {
  timespec until;
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += AnswerSeconds;
  while (sem_timedwait(&Answered, &until))
    if (errno != EINTR) {
      if (Open.compare_exchange_strong(serial, 0)) return false;
      // A handler took the request just now: its answer is on the way.
      while (sem_wait(&Answered) && errno == EINTR) {
      }
      break;
    }
  return true;
}
}  // namespace

Int OtherThreadSignal() { return SIGRTMIN + 5; }

Bool OtherThreadFrames(pthread_t thread, Memc<void *> &frames) {
  frames.clear();
  if (pthread_equal(thread, pthread_self())) return false;
  static std::once_flag installed;
  static Int serials = 0;
  std::lock_guard<std::mutex> one(OneRequest);
  std::call_once(installed, Install);
  Int serial = serials = serials == 0x7FFFFFFF ? 1 : serials + 1;
  Open.store(serial);
  sigval value;
  value.sival_int = serial;
  if (pthread_sigqueue(thread, OtherThreadSignal(), value)) {
    Open.store(0);
    return false;
  }
  if (!AwaitAnswer(serial)) return false;
  // The handler's own frame and the signal's return trampoline come first: the stack proper
  // starts at the interrupted instruction (after the handler's two frames when it is not seen).
  Int first = Count > 2 ? 2 : Count;
  for (Int i = 0; i < Count; i++)
    if (Frames[i] == Interrupted) {
      first = i;
      break;
    }
  for (Int i = first; i < Count; i++) frames.add(Frames[i]);
  return frames.elms() > 0;
}
}  // namespace XN
