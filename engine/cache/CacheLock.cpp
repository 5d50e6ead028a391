#include "cache/CacheLock.h"

#include "graphics/Display.h"

namespace XN {
// Leaves every entry of the display lock the calling thread holds; returns their number.
static Int LeaveDisplay() {
  Int entries = 0;
  for (; D.lock.owned(); entries++) D.lock.off();
  return entries;
}
static void EnterDisplay(Int entries) {
  for (; entries > 0; entries--) D.lock.on();
}

CacheLock::Scope::Scope(CacheLock &lock) : lock_(lock), display_entries_(LeaveDisplay()) { lock_.lock_.on(); }

CacheLock::Scope::~Scope() {
  lock_.lock_.off();
  EnterDisplay(display_entries_);
}

void CacheLock::on() {
  if (lock_.owned()) {
    lock_.on();
    return;
  }
  Int entries = LeaveDisplay();
  lock_.on();
  display_released_ = entries;
}

void CacheLock::off() {
  Int entries = display_released_;
  display_released_ = 0;
  lock_.off();
  if (lock_.owned())
    display_released_ = entries;  // an outer on still holds the lock and will take them back
  else
    EnterDisplay(entries);
}
}  // namespace XN
