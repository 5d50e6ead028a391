/*
 * Both ways in leave the display lock before waiting; Scope carries the entry count itself, while
 * on and off keep it in the lock.
 */
#include "cache/CacheLock.h"

#include "services/ProcessCalls.h"

namespace XN {
CacheLock::Scope::Scope(CacheLock &lock) : lock_(lock), display_entries_(ProcessServices.used().displayLockLeave()) { lock_.lock_.on(); }

CacheLock::Scope::~Scope() {
  lock_.lock_.off();
  ProcessServices.used().displayLockEnter(display_entries_);
}

void CacheLock::on() {
  if (lock_.owned()) {
    lock_.on();
    return;
  }
  Int entries = ProcessServices.used().displayLockLeave();
  lock_.on();
  display_released_ = entries;
}

void CacheLock::off() {
  // Read and cleared while the lock is still held: after lock_.off() another thread's on may store
  // its own count here.
  Int entries = display_released_;
  display_released_ = 0;
  lock_.off();
  if (lock_.owned())
    display_released_ = entries;  // an outer on still holds the lock and will take them back
  else
    ProcessServices.used().displayLockEnter(entries);
}
}  // namespace XN
