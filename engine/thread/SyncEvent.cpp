/*
 * Builds the event from a flag under a mutex and condition variable: a signal sent with nobody
 * waiting stays set, and the wait that sees it clears it.
 */
#include "thread/SyncEvent.h"

#include <ctime>

namespace XN {
SyncEvent::SyncEvent() {
  pthread_mutex_init(&mutex_, nullptr);
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  // Must match the clock wait reads for its deadline; changes to the system time then leave
  // time-outs alone.
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(&cond_, &attr);
  pthread_condattr_destroy(&attr);
}

SyncEvent::~SyncEvent() {
  pthread_cond_destroy(&cond_);
  pthread_mutex_destroy(&mutex_);
}

void SyncEvent::on() {
  pthread_mutex_lock(&mutex_);
  signalled_ = true;
  pthread_cond_signal(&cond_);
  pthread_mutex_unlock(&mutex_);
}

void SyncEvent::off() {
  pthread_mutex_lock(&mutex_);
  signalled_ = false;
  pthread_mutex_unlock(&mutex_);
}

Bool SyncEvent::wait(Int time) {
  timespec deadline;
  if (time >= 0) {
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += time / 1000;
    deadline.tv_nsec += long(time % 1000) * 1000000;
    // pthread_cond_timedwait rejects nanoseconds of a full second: 1500 ms from 2.7 s gives 3 s +
    // 1200000000 ns, carried to 4.2 s.
    if (deadline.tv_nsec >= 1000000000) {
      deadline.tv_sec++;
      deadline.tv_nsec -= 1000000000;
    }
  }
  pthread_mutex_lock(&mutex_);
  while (!signalled_) {
    if (time < 0)
      pthread_cond_wait(&cond_, &mutex_);
    else if (pthread_cond_timedwait(&cond_, &mutex_, &deadline))
      break;
  }
  // Read again after a time-out, so a signal that came just then still counts.
  Bool got = signalled_;
  signalled_ = false;
  pthread_mutex_unlock(&mutex_);
  return got;
}
}  // namespace XN
